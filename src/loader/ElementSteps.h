#pragma once

#include "loader/PageObjectRecord.h"
#include "toolkit/ControlArray.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace korvane {

class DecodedPicture;
class PageSurface;

// The steps every object kind's record shares. Each setting is a step of its own: a value that
// does not convert, a missing part or a refused value skips that step only.
namespace ElementSteps {

// Loads element Index of the array when Index is not 0 (a loaded index fails that step only) and
// returns the element the record sets up; null when Index is no 16-bit number or no element of
// that index exists.
template <class T> T* element(ControlArray<T>& array, const QString& indexText);
Control* elementOf(AnyControlArray& array, const QString& indexText);

// One late-bound setting; false when the step failed.
bool applyProperty(Control& control, const char* name, const QVariant& value);
// A setting from an optional part: a missing part fails the step.
bool applyPropertyPart(Control& control, const char* name, const std::optional<QString>& value);

// Left, Top, Height, Width from fields 4 to 7, in that order.
void geometry(Control& control, const PageObjectRecord& record);
// Left and Top, then the element made visible, then Height and Width.
void geometryShowing(Control& control, const PageObjectRecord& record);

// ForeColor from part 0 and Alignment from part 1 of a "**qk**" field.
void foreColorAndAlignment(Control& control, const QString& field);
// Bold and italic from a FontStyleCode; other codes leave them.
void fontStyle(Control& control, const QString& code);
// A four-part FontSpec: size, name (only when installed), underline, character set.
void fontSpec(const PageSurface& window, Control& control, const QString& field);

// Extracts a member of the project archive, hands its path to use, and deletes the copy; use is
// not called when the member is absent.
void withMember(PageSurface& window, const QString& member,
                const std::function<void(const QString&)>& use);

// As withMember for a picture used at once: `use` gets the member's bytes, read straight from the
// archive without a copy written to disc and deleted. A member that is not read so (longer than
// the bytes kept in memory, or one whose kept copy waits) goes through withMember and
// `useFile`.
void withMemberBytes(PageSurface& window, const QString& member,
                     const std::function<void(const QByteArray&)>& use,
                     const std::function<void(const QString&)>& useFile);

// As withMemberBytes for a picture: `use` also gets the picture decoded from the bytes when one
// is at hand (decoded ahead of the step, or kept from an earlier page), else null.
void withMemberPicture(PageSurface& window, const QString& member,
                       const std::function<void(const QByteArray&, const DecodedPicture*)>& use,
                       const std::function<void(const QString&)>& useFile);

// The text of the page number field.
QString pageText(const PageSurface& window);

} // namespace ElementSteps

template <class T> T* ElementSteps::element(ControlArray<T>& array, const QString& indexText) {
    return static_cast<T*>(elementOf(array, indexText));
}

} // namespace korvane
