#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Layers/LayerType.h"

#include "KvImageEngine/Core/KvImageTypes.h"

#include <QSize>
#include <QString>
#include <QUuid>

#include <memory>

namespace tsr::app {

// One picture layer: which image file it shows and how its panel was left. Whether an image is
// loaded (valid), whether the file is missing (offline) and the screen colour detected in the
// image exist only while the program runs. Saved as a "layer" element; foregrounds derive from
// it and save their own element.
class ImageLayer : public AbstractProjectItem {
public:
    // The type is stored unchecked; only SetType checks.
    ImageLayer(LayerType type, QString const& name, QString const& path);
    ~ImageLayer() override;
    ImageLayer(ImageLayer const&) = delete;
    ImageLayer& operator=(ImageLayer const&) = delete;

    QUuid const& Id() const;
    LayerType Type() const;
    QString const& Name() const;
    QString const& Path() const;
    QString const& ThumbnailFilename() const;
    bool IsValid() const;
    bool IsOffline() const;
    bool IsEnabled() const;
    bool IsCollapsed() const;
    kvn::image::KvKeyColor DominantKeyColor() const;
    QSize const& Dimensions() const;
    unsigned int DpiX() const;
    unsigned int DpiY() const;

    // Throws XmlException 13 when the text gives the null id (which is stored all the same).
    void SetId(QString const& id);
    // Throws XmlException 14, keeping the type, for anything outside 0..3.
    void SetType(int type);
    void SetName(QString const& name);
    void SetPath(QString const& path);
    void SetIsValid(bool valid);
    void SetOffline(bool offline);
    void SetDominantKeyColor(kvn::image::KvKeyColor color);
    void SetDimensions(QSize const& size);
    void SetDpiX(unsigned int dpi);
    void SetDpiY(unsigned int dpi);
    void SetEnabled(bool enabled);
    void SetCollapsed(bool collapsed);
    void SetThumbnailFilename(QString const& name);

    // Back to a layer without an image; id, type, name, offline flag and key colour stay.
    void ClearData();

    // Reads a "layer" element; nothing is rolled back on failure (4, 13 or 14).
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ImageLayerImpl;
    std::unique_ptr<ImageLayerImpl> d;
};

} // namespace tsr::app
