// What a screen reader hears of the plot: its description, its parts, the summary after Draw.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "plot/Description.h"

class QRect;
class QWidget;

namespace vcl {
class Announcer;
class PartsAccessible;
class TImage;
} // namespace vcl

namespace plot {

struct PixelMapping;

// The plot's side for the ear. The image is an accessible picture named
// "Plot" whose description is what the surface shows, in words a voice
// reads right within seconds (Description::Words), as far as the drawing
// since the last clearing got; its accessible children are the picture's
// parts, rounded, each exact on request. Both are given from the end of
// each command. A command that drew has the description spoken at once,
// wherever the focus is, with the error that stopped it if one did; an
// error before anything was drawn is heard from its box alone.
class Accessibility {
public:
    // Speaks for image; the announcement is a child of window.
    Accessibility(vcl::TImage* image, QWidget* window);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // Each step that changes what the surface shows reports here once it has
    // completed; nothing else feeds the description.
    void Completed(const Step& step);
    // A command has ended, with the message of its error box or with none;
    // the parts are placed on the surface where mapping puts them.
    void CommandEnded(const std::optional<QString>& error, const PixelMapping& mapping);

    // What the surface shows (see the class comment).
    QString Description() const;
    // The picture's parts as a listener steps through them.
    std::vector<Part> Parts() const;
    // The summary last spoken after a command.
    QString Announced() const;

private:
    // Gives the image the description and the parts of the picture; Qt
    // tells the accessibility bus of the change.
    void describe(const PixelMapping& mapping);
    // Where a part is drawn on the surface, for a screen reader's review.
    QRect partArea(const Part& part, const PixelMapping& mapping) const;

    vcl::TImage* m_image;
    plot::Description m_description;
    std::unique_ptr<vcl::PartsAccessible> m_parts;
    std::unique_ptr<vcl::Announcer> m_announcer;
};

} // namespace plot
