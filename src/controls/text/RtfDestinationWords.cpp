#include "controls/text/RtfDestinationWords.h"

namespace korvane {

std::optional<RtfDestinationWords::Destination>
RtfDestinationWords::of(RtfWord word, Destination current, Destination outer, bool ignoring) {
    switch (word) {
    case RtfWord::FontTable:
        return Destination::FontTable;
    case RtfWord::ColourTable:
        return Destination::ColourTable;
    case RtfWord::SkippedDestination:
        return Destination::Skip;
    case RtfWord::ShapePicture:
        // The group holds the picture itself; only its marker made it look skippable.
        return outer;
    case RtfWord::Object:
        // The object's own data and class are not text; its result group may be.
        return current == Destination::Text && !ignoring ? Destination::Object : Destination::Skip;
    case RtfWord::ObjectResult:
        return current == Destination::Object ? Destination::Text : current;
    case RtfWord::Picture:
        // A picture shows only where text would.
        return current == Destination::Text && !ignoring ? Destination::Picture : Destination::Skip;
    default:
        return std::nullopt;
    }
}

} // namespace korvane
