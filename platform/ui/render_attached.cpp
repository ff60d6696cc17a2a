#include "platform/ui/render_attached.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/render.h"
#include "platform/ui/window.h"

namespace platform::ui {

namespace {

bool drawerShown(const Window& drawer) {
    return drawer.drawerState() == DrawerState::open ||
           drawer.drawerState() == DrawerState::opening;
}

// The drawers of `parent` that are shown: every window whose drawer parent it is.
std::vector<Window*> shownDrawers(const Window& parent) {
    std::vector<Window*> drawers;
    for (Window* w : windowList())
        if (w->drawerParent() == &parent && drawerShown(*w)) drawers.push_back(w);
    return drawers;
}

// Where a drawer lies beside its parent's content: along the edge it opened on, inset by its
// offsets, as deep as its own content.
Rect drawerFrame(const Window& parent, const Window& drawer) {
    const Size p = parent.bounds().size;
    const Size d = drawer.bounds().size;
    const double lead = drawer.drawerLeadingOffset();
    const double trail = drawer.drawerTrailingOffset();
    const double along = std::max(1.0, p.width - lead - trail);
    const double across = std::max(1.0, p.height - lead - trail);
    switch (drawer.drawerCurrentEdge()) {
        case WindowEdge::top:
            return Rect::make(lead, -d.height, along, d.height);
        case WindowEdge::left:
            return Rect::make(-d.width, lead, d.width, across);
        case WindowEdge::right:
            return Rect::make(p.width, lead, d.width, across);
        case WindowEdge::bottom:
        case WindowEdge::defaultEdge:
            break;
    }
    return Rect::make(lead, p.height, along, d.height);
}

// A sheet comes down from the top of the parent's content, centred.
Rect sheetFrame(const Window& parent, const Window& sheet) {
    const Size p = parent.bounds().size;
    const Size s = sheet.bounds().size;
    return Rect::make(std::round((p.width - s.width) / 2), 0, s.width, s.height);
}

// Draws `w`'s content at `at` with the window's own size.
void drawAt(Window& w, GraphicsContext& g, Point at) {
    GraphicsContext::Saved saved(g);
    g.translate(at.x, at.y);
    drawWindow(w, g);
}

void outline(GraphicsContext& g, const Rect& r) {
    g.setStrokeColor({0, 0, 0, 0.55});
    g.setLineWidth(1);
    g.strokeRect(r.inset(0.5, 0.5));
}

}  // namespace

Rect attachedArea(const Window& window) {
    Rect area = Rect::make(0, 0, window.bounds().width(), window.bounds().height());
    for (const Window* d : shownDrawers(window))
        area = area.united(drawerFrame(window, *d));
    return area;
}

std::shared_ptr<Image> renderWindowWithAttachments(Window& window) {
    const Rect area = attachedArea(window);
    auto image = Image::create(static_cast<int>(std::ceil(area.width())),
                               static_cast<int>(std::ceil(area.height())));
    {
        GraphicsContext g(*image);
        g.translate(-area.left(), -area.top());
        // Drawers slide out from under the window, so they go first.
        for (Window* d : shownDrawers(window)) {
            // A drawer takes the length of the edge it opened on, whatever its own size.
            const Rect f = drawerFrame(window, *d);
            GraphicsContext::Saved saved(g);
            g.clipToRect(f);
            g.setFillColor(d->backgroundColor());
            g.fillRect(f);
            {
                GraphicsContext::Saved content(g);
                g.translate(f.left(), f.top());
                drawViewTree(d->rootView(), g);
            }
            outline(g, f);
            d->clearNeedsDisplay();
        }
        drawAt(window, g, {0, 0});
        if (Window* sheet = window.attachedSheet()) {
            const Rect f = sheetFrame(window, *sheet);
            GraphicsContext::Saved saved(g);
            g.clipToRect(f);
            drawAt(*sheet, g, f.origin);
            outline(g, f);
            sheet->clearNeedsDisplay();
        }
    }
    window.clearNeedsDisplay();
    return image;
}

bool renderWindowWithAttachmentsToPng(Window& window, const std::filesystem::path& file,
                                      std::string* error) {
    return renderWindowWithAttachments(window)->writePng(file, error);
}

}  // namespace platform::ui
