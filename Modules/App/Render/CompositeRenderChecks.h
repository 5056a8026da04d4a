#pragma once

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/TSerr.h"

#include <memory>
#include <stdexcept>

// The small questions the canvas composite and the export render both ask of the model and the
// engine while they draw a project.
namespace tsr::app::composite {

// The first filter item of a type in a list, as its own class; null when the list has none.
template <typename Item, typename List, typename Type>
std::shared_ptr<Item> FirstOfType(List const& list, Type type)
{
    typename List::ItemPointer item;
    if (list.GetFilterByType(type, item) != TSSuccess)
        return nullptr;
    return std::dynamic_pointer_cast<Item>(item);
}

// An item takes part only when it exists, is enabled and differs from its neutral values.
template <typename Item>
bool IsOn(std::shared_ptr<Item> const& item)
{
    return item && item->IsActive() && item->IsEnabled();
}

inline bool IsDrawable(ImageLayer const& layer)
{
    return layer.IsEnabled() && layer.IsValid() && !layer.IsOffline();
}

// Engine failures end the render; the caller turns the exception into its status.
inline void Check(int status)
{
    if (status != kvn::KvSuccess)
        throw std::runtime_error("Render error");
}

} // namespace tsr::app::composite
