/*
 * Carries out the command for one alpha picture: it finds the picture by name, then either sets
 * its visibility or loads a file into it, never both.
 */
#include "actions/PictureCommands.h"

#include "actions/ActionInterpreter.h"
#include "core/PathResolver.h"
#include "runtime/MediaSources.h"
#include "runtime/PageSurface.h"

namespace korvane::PictureCommands {

void loadAlphaPicture(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    const auto what = action.field(2);
    if (!name || !what) return;
    const auto index = self.findPageObject(u"aap", *name);
    if (!index) return;
    AlphaPicture* picture = self.window().alphaPictures(*index);
    if (picture == nullptr) return;
    // Any other spelling, such as "visible = true", falls through and is taken as a file name.
    if (*what == u"Visible = True" || *what == u"Visible = False") {
        picture->setVisibleValue(*what == u"Visible = True");
        return;
    }
    // A file that cannot be found or read leaves the picture as it is.
    const QString path = MediaSources::fileField(self.window(), *what);
    // An empty path means no file was found.
    if (!path.isEmpty()) picture->LoadImage_FromFile(PathResolver::resolve(path));
}

} // namespace korvane::PictureCommands
