#include "plot/Description.h"

namespace plot {

namespace {

template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
// clang 14 deduces no aggregate's arguments by itself.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

void Description::Add(const Step& step) {
    plot::Facts& f = m_facts;
    const auto axis = [&](Axis which) -> plot::Facts::AxisState& {
        return which == Axis::X ? f.X : f.Y;
    };
    std::visit(Overloaded{
                   [&](const Cleared&) { *this = {}; },
                   [&](const Scaled& r) {
                       f.Range = plot::View{r.XMin, r.XMax, r.YMin, r.YMax};
                       f.Mapping = r.Mapping;
                   },
                   [&](const AxisLineDrawn& line) { axis(line.Which).Line = true; },
                   [&](const AxisDrawn& drawn) {
                       axis(drawn.Which).Line = true;
                       axis(drawn.Which).Exponent = drawn.Exponent;
                   },
                   [&](const TriangleDrawn& triangle) {
                       if (m_triangles++ == 0)
                           f.Triangle = triangle.Corners;
                       else
                           f.ImageDrawn = true;
                   },
                   [&](const ImageComputed& image) {
                       f.Image = image.Corners;
                       f.Linear = image.Linear;
                   },
                   [&](const Failed& failed) { f.Error = failed.Message; },
               },
               step);
}

std::string Description::Words() const {
    return plot::Summary(m_facts);
}

std::vector<plot::Part> Description::Parts() const {
    return plot::Parts(m_facts);
}

} // namespace plot
