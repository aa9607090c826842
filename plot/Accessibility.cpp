#include "plot/Accessibility.h"

#include <QRect>

#include "platform/Announcer.h"
#include "platform/Controls.h"
#include "platform/PartsAccessible.h"
#include "plot/PixelMapping.h"

namespace plot {

Accessibility::Accessibility(vcl::TImage* image, QWidget* window)
    : m_image(image),
      // Before anything asks for the image's accessible interface.
      m_parts(std::make_unique<vcl::PartsAccessible>(image)),
      m_announcer(std::make_unique<vcl::Announcer>(window)) {
    m_image->setAccessibleName(QStringLiteral("Plot"));
    // Coming to the window, a screen reader lands on the plot and reads its
    // description; the plot shows no sign of the focus.
    m_image->setFocusPolicy(Qt::TabFocus);
    describe(PixelMapping{});
}

Accessibility::~Accessibility() = default;

void Accessibility::Completed(const Step& step) {
    m_description.Add(step);
}

QString Accessibility::Description() const {
    return QString::fromStdString(m_description.Words());
}

std::vector<Part> Accessibility::Parts() const {
    return m_description.Parts();
}

QString Accessibility::Announced() const {
    return m_announcer->Text();
}

void Accessibility::CommandEnded(const std::optional<QString>& error, const PixelMapping& mapping) {
    if (error)
        Completed(Failed{error->toStdString()});
    describe(mapping);
    // A command that drew is heard at once, how far it got if an error
    // stopped it; an error before anything was drawn speaks in its box.
    if (m_description.Drawn().Range)
        m_announcer->Announce(Description());
}

QRect Accessibility::partArea(const Part& part, const PixelMapping& mapping) const {
    // Where the mapping puts a point, unchecked and held near the surface:
    // only the part's place on the screen depends on it.
    constexpr int Near = 1000000;
    const auto column = [&](double x) { return mapping.NearColumn(x, Near); };
    const auto row = [&](double y) { return mapping.NearRow(y, Near); };
    const auto around = [&](const Point& p) { return QRect(column(p.X) - 3, row(p.Y) - 3, 7, 7); };
    const auto spanning = [&](const Corners& c) {
        return around(c[0]) | around(c[1]) | around(c[2]);
    };
    const Facts& drawn = m_description.Drawn();
    const View& v = *drawn.Range;
    switch (part.What) {
    case Part::Kind::XAxis:
        return QRect(QPoint(column(v.XMin), row(0) - 3), QPoint(column(v.XMax), row(0) + 3))
            .normalized();
    case Part::Kind::YAxis:
        return QRect(QPoint(column(0) - 3, row(v.YMax)), QPoint(column(0) + 3, row(v.YMin)))
            .normalized();
    case Part::Kind::Triangle:
        return spanning(*drawn.Triangle);
    case Part::Kind::Corner:
        return around((*drawn.Triangle)[static_cast<std::size_t>(part.Corner)]);
    case Part::Kind::Image:
        return spanning(*drawn.Image);
    case Part::Kind::ImageCorner:
        return around((*drawn.Image)[static_cast<std::size_t>(part.Corner)]);
    }
    return {};
}

void Accessibility::describe(const PixelMapping& mapping) {
    const QString description = Description();
    if (m_image->accessibleDescription() != description)
        m_image->setAccessibleDescription(description);
    std::vector<vcl::PartsAccessible::Part> parts;
    for (const Part& part : Parts()) {
        parts.push_back({QString::fromStdString(part.Name), QString::fromStdString(part.Detail),
                         QString::fromStdString(part.Exact), partArea(part, mapping)});
    }
    m_parts->SetParts(std::move(parts));
}

} // namespace plot
