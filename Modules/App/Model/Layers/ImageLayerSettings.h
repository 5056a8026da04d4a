#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <QUuid>

#include <map>
#include <memory>

namespace tsr::app {

class FilterList;
class TransformList;

// The filters and transforms that a foreground's settings apply to one background, overlay or
// extra image layer, named by that layer's id (the parent id). Copies are deep and keep the
// items' ids.
class ImageLayerSettings : public AbstractProjectItem {
public:
    ImageLayerSettings();
    // Built from a section of the default layer settings: the parent id is given, the lists are
    // read from the section's "filterList" and "transformList" (a missing one stays empty). The
    // lists' failures are not reported; what each one read stays.
    ImageLayerSettings(QUuid const& parentId, QDomElement& section);
    ImageLayerSettings(ImageLayerSettings const& other);
    ImageLayerSettings& operator=(ImageLayerSettings const& other);
    ~ImageLayerSettings() override;

    QUuid const& ParentId() const;
    void SetParentId(QUuid const& id);

    FilterList& Filters();
    TransformList& Transforms();
    FilterList const& Filters() const;
    TransformList const& Transforms() const;

    // Given the "layerSetting" element itself. "parentId" must be present (4 otherwise); text that
    // is no id gives the null id.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ImageLayerSettingsImpl;
    std::unique_ptr<ImageLayerSettingsImpl> d;
};

// Layer settings by layer id; iterated, and written, in ascending id order.
using LayerSettingsMap = std::map<QUuid, std::shared_ptr<ImageLayerSettings>>;

} // namespace tsr::app
