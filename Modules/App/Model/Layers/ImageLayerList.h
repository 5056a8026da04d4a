#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Layers/LayerType.h"

#include <QList>
#include <QUuid>

#include <cstddef>
#include <map>
#include <memory>

namespace tsr::app {

class ImageLayer;

// The background, the overlay and the extra image layers of a project by id, with the composite
// order (bottom first; the foreground slot stands for whichever foreground is current, the
// overlay is always drawn last and is not in it), the fixed ids of the slot, background and
// overlay, the layers editor's selection and the counter that names new extra layers.
// Layers iterate in id order. Adding and removing never touch the order.
class ImageLayerList : public AbstractProjectItem {
public:
    using LayerMap = std::map<QUuid, std::shared_ptr<ImageLayer>>;
    using ConstIterator = LayerMap::const_iterator;

    ImageLayerList();
    ~ImageLayerList() override;
    ImageLayerList(ImageLayerList const&) = delete;
    ImageLayerList& operator=(ImageLayerList const&) = delete;

    QUuid const& StaticForegroundId() const;
    bool IsForegroundId(QUuid const& id) const;
    QUuid const& CurrentlySelectedLayer() const;
    void SetCurrentlySelectedLayer(QUuid const& id);
    unsigned int LayerSuffix() const;
    void SetLayerSuffix(unsigned int suffix);
    void IncrementLayerSuffix();

    QList<QUuid> const& CompositeOrder() const;
    // Replaces the order with the ids as given, unchecked.
    void UpdateCompositionOrderList(QList<QUuid> const& order);

    // 0, or 15 with nothing changed when the id is taken; the type is not checked.
    TSerr Add(std::shared_ptr<ImageLayer> const& layer);
    // 0, or 16 when no layer has the id.
    TSerr Remove(QUuid const& id);
    bool Exists(QUuid const& id) const;
    // Null for an id the list does not hold.
    std::shared_ptr<ImageLayer> Get(QUuid const& id) const;
    std::shared_ptr<ImageLayer> BackgroundLayer() const;
    std::shared_ptr<ImageLayer> OverlayLayer() const;
    std::size_t Size() const;
    std::size_t SizeByType(LayerType type) const;
    void ClearByType(LayerType type);
    // Every layer; ids, selection, suffix and order stay.
    void Clear();
    ConstIterator ConstBegin() const;
    ConstIterator ConstEnd() const;

    // Reads the "layerList" element itself (a null element fails with 4). Adds to what the list
    // holds: ids, selection and suffix are overwritten, the order appended to.
    TSerr LoadFromXml(QDomElement& element) override;
    // Value conversion failures pass as XmlException; a layer that cannot be written is reported.
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ImageLayerListImpl;
    std::unique_ptr<ImageLayerListImpl> d;
};

} // namespace tsr::app
