#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Layers/ArrangedBySorting.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"

#include <QString>
#include <QUuid>
#include <Qt>

#include <cstddef>
#include <map>
#include <memory>

class QDomDocument;

namespace tsr::app {

class ForegroundImageLayer;
class ForegroundImageLayerSettings;
class ImageLayer;

// The batch of foreground photographs by id, the default foreground settings that every shared
// foreground uses, and the default settings of each background, overlay and extra layer. The
// batch list's sorting, the hot folder and the auto export options live here only while the
// program runs and are never saved. Foregrounds and settings iterate in id order.
class ForegroundImageLayerList : public AbstractProjectItem {
public:
    using ForegroundMap = std::map<QUuid, std::shared_ptr<ForegroundImageLayer>>;
    using ConstIterator = ForegroundMap::const_iterator;

    ForegroundImageLayerList();
    ~ForegroundImageLayerList() override;
    ForegroundImageLayerList(ForegroundImageLayerList const&) = delete;
    ForegroundImageLayerList& operator=(ForegroundImageLayerList const&) = delete;

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsCollapsed() const;
    void SetCollapsed(bool collapsed);
    ArrangedBySorting ArrangedByOption() const;
    void SetArrangedByOption(ArrangedBySorting option);
    Qt::SortOrder SortDirection() const;
    void SetSortDirection(Qt::SortOrder direction);
    bool IsHotFolderEnabled() const;
    void SetHotFolderEnabled(bool enabled);
    bool IsAutoExportEnabled() const;
    void SetAutoExportEnabled(bool enabled);
    QString const& HotFolderDirectory() const;
    void SetHotFolderDirectory(QString const& directory);
    QString const& AutoExportDirectory() const;
    void SetAutoExportDirectory(QString const& directory);

    std::size_t Size() const;
    bool IsEmpty() const;
    bool Exists(QUuid const& id) const;
    ConstIterator ConstBegin() const;
    ConstIterator ConstEnd() const;
    std::shared_ptr<ForegroundImageLayer> Get(QUuid const& id) const;
    // The first foreground in id order whose path equals `path` exactly (case-sensitive).
    std::shared_ptr<ForegroundImageLayer> GetFromPath(QString const& path) const;
    QUuid IdFromPath(QString const& path) const;
    bool ExistsFromPath(QString const& path) const;

    // Gives the foreground the current defaults and stores it: 0, or 22 with nothing changed
    // when the id is taken.
    TSerr Add(std::shared_ptr<ForegroundImageLayer> foreground);
    // 0, or 23 when no foreground has the id.
    TSerr Remove(QUuid const& id);
    // Every foreground; the defaults stay.
    void Clear();

    // The foreground's settings; the list defaults for an id no foreground has.
    std::shared_ptr<ForegroundImageLayerSettings> GetForegroundLayerSettings(QUuid const& foregroundId) const;
    // The layer's settings as the foreground sees them; the list defaults for an id no foreground
    // has; null when there is no entry for the layer.
    std::shared_ptr<ImageLayerSettings> GetLayerSettings(QUuid const& layerId, QUuid const& foregroundId) const;

    // Builds the settings of a newly added background (type 0), overlay (2) or extra layer (3)
    // from the parsed default layer settings: one object shared by the defaults and every
    // foreground's copy of them, plus a separate one in each unique foreground's own map.
    // Throws XmlException 4 ("Invalid layer type", nothing changed) for a type without a section
    // and 6 when memory runs out.
    void CreateLayerSettings(QDomDocument& defaults, std::shared_ptr<ImageLayer> const& layer);
    // Drops the layer's settings from the defaults and from every foreground.
    void RemoveLayerSettings(QUuid const& layerId);

    // Reads the "foregroundImageLayerList" element itself (a null element fails with 4); adds to
    // what the list holds.
    TSerr LoadFromXml(QDomElement& element) override;
    // Throws XmlException when a nested part cannot be written.
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ForegroundImageLayerListImpl;
    std::unique_ptr<ForegroundImageLayerListImpl> d;
};

} // namespace tsr::app
