// Module sizes, shapes, overlay icons and ranges from display strings.
#include "webenv/modulelook.h"

#include <array>

#include "omnetpp/cdisplaystring.h"
#include "webenv/tagnumber.h"

namespace omnetpp {
namespace webenv {

namespace {
constexpr std::array<const char *, 5> ICON_SIZES = {"vs", "s", "n", "l", "vl"};

bool isIconSize(const std::string& text)
{
    for (const char *size : ICON_SIZES)
        if (text == size)
            return true;
    return false;
}

// The size an icon's name ends with ("router_vl"), "" when none.
std::string sizeSuffixOf(const std::string& name)
{
    size_t at = name.rfind('_');
    if (at == std::string::npos || name.find('/', at) != std::string::npos)
        return "";
    std::string suffix = name.substr(at + 1);
    return isIconSize(suffix) ? suffix : "";
}

std::string argumentOr(const cDisplayString& display, const char *tag, int k, const std::string& fallback)
{
    std::string text = display.getTagArg(tag, k);
    return text.empty() ? fallback : text;
}
}  // namespace

std::string ModuleLook::key() const
{
    std::string text = iconSize;
    if (shape)
        text += " b " + std::to_string(shape->width) + ' ' + std::to_string(shape->height) + ' ' + shape->shape + ' ' + shape->fill + ' ' +
                shape->outline + ' ' + std::to_string(shape->outlineWidth);
    if (overlay)
        text += " i2 " + overlay->name + ' ' + overlay->colour + ' ' + std::to_string(overlay->tint);
    if (range)
        text += " r " + std::to_string(range->radius) + ' ' + range->fill + ' ' + range->outline + ' ' +
                std::to_string(range->outlineWidth);
    return text;
}

std::string iconNameOf(const cDisplayString& display)
{
    std::string name = display.getTagArg("i", 0);
    std::string suffix = sizeSuffixOf(name);
    return suffix.empty() ? name : name.substr(0, name.size() - suffix.size() - 1);
}

std::optional<ModuleLook> moduleLookOf(const cDisplayString& display)
{
    ModuleLook look;
    std::string size = display.getTagArg("is", 0);
    look.iconSize = isIconSize(size) ? size : sizeSuffixOf(display.getTagArg("i", 0));
    if (look.iconSize == "n")
        look.iconSize.clear();
    if (display.containsTag("b")) {
        ModuleShape shape;
        shape.width = tagNumber(display, "b", 0).value_or(shape.width);
        shape.height = tagNumber(display, "b", 1).value_or(shape.height);
        shape.shape = display.getTagArg("b", 2) == "oval" ? "oval" : "rect";
        shape.fill = argumentOr(display, "b", 3, shape.fill);
        shape.outline = argumentOr(display, "b", 4, shape.outline);
        shape.outlineWidth = tagNumber(display, "b", 5).value_or(shape.outlineWidth);
        look.shape = shape;
    }
    if (std::string name = display.getTagArg("i2", 0); !name.empty())
        look.overlay = OverlayIcon{name, display.getTagArg("i2", 1), tagNumber(display, "i2", 2).value_or(-1)};
    if (std::optional<double> radius = tagNumber(display, "r", 0); radius && *radius > 0) {
        ModuleRange range;
        range.radius = *radius;
        range.fill = display.getTagArg("r", 1);
        range.outline = argumentOr(display, "r", 2, range.outline);
        range.outlineWidth = tagNumber(display, "r", 3).value_or(range.outlineWidth);
        look.range = range;
    }
    if (look.iconSize.empty() && !look.shape && !look.overlay && !look.range)
        return std::nullopt;
    return look;
}

}  // namespace webenv
}  // namespace omnetpp
