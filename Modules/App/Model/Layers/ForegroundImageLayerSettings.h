#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <memory>

namespace tsr::app {

class CompositeList;
class FilterList;
class KeyList;
class MaskList;
class TextList;
class TransformList;

// Everything that processes one foreground photograph: its key steps, filters, effects,
// transforms, masks and text items. Copies are deep: a copy's items, masks and text items are
// new objects with the ids of the source's.
class ForegroundImageLayerSettings : public AbstractProjectItem {
public:
    ForegroundImageLayerSettings();
    ForegroundImageLayerSettings(ForegroundImageLayerSettings const& other);
    ForegroundImageLayerSettings& operator=(ForegroundImageLayerSettings const& other);
    ~ForegroundImageLayerSettings() override;

    FilterList& Filters();
    TransformList& Transforms();
    KeyList& Keys();
    CompositeList& Compositors();
    MaskList& Masks();
    TextList& TextItems();
    FilterList const& Filters() const;
    TransformList const& Transforms() const;
    KeyList const& Keys() const;
    CompositeList const& Compositors() const;
    MaskList const& Masks() const;
    TextList const& TextItems() const;

    // Given the element that holds "foregroundLayerSettings": 11 when it has none, else the first
    // failing list's status. The lists find their own elements, so their order does not matter.
    TSerr LoadFromXml(QDomElement& element) override;
    // Writes "foregroundLayerSettings" with the lists in the file's order: keys, filters,
    // effects, transforms, masks, text items.
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ForegroundImageLayerSettingsImpl;
    std::unique_ptr<ForegroundImageLayerSettingsImpl> d;
};

} // namespace tsr::app
