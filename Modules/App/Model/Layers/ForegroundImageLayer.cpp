/*
 * Keeps one foreground photograph's flags and two pairs of settings: the list's defaults and the
 * foreground's own. The list's default settings object and a copy of its map arrive through
 * SetDefault. Own deep copies exist only while the foreground is unique. Each lookup picks the
 * pair by the unique flag. LoadFromXml reads the attributes and elements and, for a unique
 * foreground, its own settings from the same element, and WriteToXml emits that same structure.
 * SetDefault has to come before SetUnique(true), since becoming unique copies whatever defaults
 * are present at that moment.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"

#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <cstdint>
#include <new>
#include <string>

namespace tsr::app {

// Holds the state behind the public class. The default pointers are shared with the list, while
// the unique ones belong to this foreground alone.
class ForegroundImageLayer::ForegroundImageLayerImpl {
public:
    void ReadOwnSettings(QDomElement& element);
    void WriteOwnSettings(QXmlStreamWriter& writer) const;

    // Chooses which pair of settings ForegroundSettings and LayerSettings consult.
    bool unique = false;
    bool viewed = false;
    bool batched = false;
    bool exported = false;
    std::shared_ptr<ForegroundImageLayerSettings> defaultForegroundSettings;
    std::shared_ptr<ForegroundImageLayerSettings> uniqueForegroundSettings;
    // A copy of the list's map, so a key added or removed in the list's own map does not appear
    // here until CreateLayerSettings or RemoveLayerSettings is called on this foreground.
    LayerSettingsMap defaultLayerSettingsMap;
    LayerSettingsMap uniqueLayerSettingsMap;
};

namespace {

QString ReadText(QDomElement const& element, QString const& name)
{
    return QString::fromStdWString(GetXmlElementValue<std::wstring>(element, name, false));
}

void EraseParent(LayerSettingsMap& map, QUuid const& layerId)
{
    // Matches on each entry's ParentId rather than on its key, so every entry whose settings name
    // the layer goes, whatever key it is filed under.
    std::erase_if(map, [&layerId](auto const& entry) { return entry.second->ParentId() == layerId; });
}

} // namespace

void ForegroundImageLayer::ForegroundImageLayerImpl::ReadOwnSettings(QDomElement& element)
{
    // Turns an allocation failure into an XmlException with TSLoadOutOfMemory, so LoadFromXml's
    // catch can return it as a status.
    try {
        // A fresh object replaces any earlier own settings before loading, so values from a
        // previous load never mix in.
        uniqueForegroundSettings = std::make_shared<ForegroundImageLayerSettings>();
        if (uniqueForegroundSettings->LoadFromXml(element) != TSSuccess)
            throw XmlException(TSContentError, "Unique foreground image settings could not be loaded");

        // With no "layerSettings" child, the loop runs zero times and the map keeps what it
        // already holds.
        QDomElement const layerSettings = element.firstChildElement(QStringLiteral("layerSettings"));
        for (QDomElement setting = layerSettings.firstChildElement(QStringLiteral("layerSetting")); !setting.isNull();
             setting = setting.nextSiblingElement(QStringLiteral("layerSetting"))) {
            auto settings = std::make_shared<ImageLayerSettings>();
            if (settings->LoadFromXml(setting) != TSSuccess)
                throw XmlException(TSContentError, "Unique layer settings could not be loaded");
            // Entries are keyed by ParentId, so a later setting with the same parent replaces the
            // earlier one.
            uniqueLayerSettingsMap[settings->ParentId()] = settings;
        }
    } catch (std::bad_alloc const&) {
        throw XmlException(TSLoadOutOfMemory, "There was not enough memory to allocate to the project.");
    }
}

void ForegroundImageLayer::ForegroundImageLayerImpl::WriteOwnSettings(QXmlStreamWriter& writer) const
{
    // A unique foreground always holds own settings; should that ever fail, empty settings are
    // written rather than none, so the file still loads.
    ForegroundImageLayerSettings const empty;
    // The empty fallback keeps the element structure the same as a normal save, so LoadFromXml
    // still finds settings to read.
    ForegroundImageLayerSettings const& settings = uniqueForegroundSettings ? *uniqueForegroundSettings : empty;
    if (settings.WriteToXml(writer) != TSSuccess)
        throw XmlException(TSWriteError, "Foreground settings could not be saved");

    // The wrapper element matches what ReadOwnSettings looks for. The entries inside follow the
    // map's iteration order.
    writer.writeStartElement(QStringLiteral("layerSettings"));
    for (auto const& [id, layerSettings] : uniqueLayerSettingsMap) {
        if (layerSettings->WriteToXml(writer) != TSSuccess)
            throw XmlException(TSWriteError, "Layer settings could not be saved");
    }
    writer.writeEndElement();
}

ForegroundImageLayer::ForegroundImageLayer(QString const& name, QString const& path)
    : ImageLayer(LayerTypeForeground, name, path)
    , d(std::make_unique<ForegroundImageLayerImpl>())
{
}

ForegroundImageLayer::~ForegroundImageLayer() = default;

bool ForegroundImageLayer::IsUnique() const { return d->unique; }
bool ForegroundImageLayer::IsViewed() const { return d->viewed; }
bool ForegroundImageLayer::IsBatched() const { return d->batched; }
bool ForegroundImageLayer::IsExported() const { return d->exported; }
void ForegroundImageLayer::SetViewed(bool viewed) { d->viewed = viewed; }
void ForegroundImageLayer::SetBatched(bool batched) { d->batched = batched; }
void ForegroundImageLayer::SetExported(bool exported) { d->exported = exported; }

void ForegroundImageLayer::SetUnique(bool unique)
{
    // Returning early keeps a unique foreground's edited settings from being overwritten by a
    // fresh copy of the defaults.
    if (unique == d->unique)
        return;
    d->unique = unique;
    if (!unique) {
        d->uniqueForegroundSettings.reset();
        d->uniqueLayerSettingsMap.clear();
        return;
    }
    // Without defaults (a foreground that never joined a loaded list) the own settings start
    // empty, so a unique foreground always has settings to edit and to save.
    d->uniqueForegroundSettings = d->defaultForegroundSettings
        ? std::make_shared<ForegroundImageLayerSettings>(*d->defaultForegroundSettings)
        : std::make_shared<ForegroundImageLayerSettings>();
    // Each default entry is deep-copied under the same key, so edits to the unique copy never
    // reach the shared defaults.
    for (auto const& [id, settings] : d->defaultLayerSettingsMap)
        d->uniqueLayerSettingsMap[id] = std::make_shared<ImageLayerSettings>(*settings);
}

void ForegroundImageLayer::SetDefault(std::shared_ptr<ForegroundImageLayerSettings> const& settings,
                                      LayerSettingsMap const& layerSettings)
{
    // The settings pointer is shared with the list. The map is copied, but its entries point to
    // the same settings objects.
    d->defaultForegroundSettings = settings;
    d->defaultLayerSettingsMap = layerSettings;
}

std::shared_ptr<ForegroundImageLayerSettings> ForegroundImageLayer::ForegroundSettings() const
{
    // For a shared foreground this returns the list's object itself, so an edit through it reaches
    // every shared foreground.
    return d->unique ? d->uniqueForegroundSettings : d->defaultForegroundSettings;
}

std::shared_ptr<ImageLayerSettings> ForegroundImageLayer::LayerSettings(QUuid const& layerId) const
{
    LayerSettingsMap const& map = d->unique ? d->uniqueLayerSettingsMap : d->defaultLayerSettingsMap;
    auto const found = map.find(layerId);
    return found == map.end() ? nullptr : found->second;
}

void ForegroundImageLayer::CreateLayerSettings(QUuid const& layerId, std::shared_ptr<ImageLayerSettings> const& settings)
{
    // Changes only this foreground's copy of the default map. The list keeps its own map in step
    // separately.
    d->defaultLayerSettingsMap[layerId] = settings;
}

void ForegroundImageLayer::CreateUniqueLayerSettings(QUuid const& layerId,
                                                     std::shared_ptr<ImageLayerSettings> const& settings)
{
    // Replaces an entry of the same id. Nothing checks that the foreground is unique.
    d->uniqueLayerSettingsMap[layerId] = settings;
}

void ForegroundImageLayer::RemoveLayerSettings(QUuid const& layerId)
{
    EraseParent(d->defaultLayerSettingsMap, layerId);
    EraseParent(d->uniqueLayerSettingsMap, layerId);
}

TSerr ForegroundImageLayer::LoadFromXml(QDomElement& element)
{
    try {
        // The id is read as text, which is the form WriteToXml gives it.
        SetId(ReadText(element, QStringLiteral("id")));
        // Only the foreground type is accepted: a foreground reporting another type would be
        // drawn and edited as that kind of layer.
        std::uint32_t const type = GetXmlElementValue<std::uint32_t>(element, QStringLiteral("type"), false);
        if (type != static_cast<std::uint32_t>(LayerTypeForeground))
            throw XmlException(TSInvalidLayerType, "Layer has invalid type.");
        SetType(static_cast<int>(type));
        SetEnabled(GetXmlAttribute<bool>(element, QStringLiteral("enabled"), false));
        SetViewed(GetXmlAttribute<bool>(element, QStringLiteral("viewed"), false));
        SetBatched(GetXmlAttribute<bool>(element, QStringLiteral("batched"), false));
        // Assigned directly rather than through SetUnique, so no copy of the defaults is made. A
        // unique foreground's settings come from the element at ReadOwnSettings instead.
        d->unique = GetXmlAttribute<bool>(element, QStringLiteral("unique"), false);
        SetName(ReadText(element, QStringLiteral("name")));
        SetPath(ReadText(element, QStringLiteral("path")));
        SetDpiX(GetXmlElementValue<std::uint32_t>(element, QStringLiteral("dpiX"), false));
        SetDpiY(GetXmlElementValue<std::uint32_t>(element, QStringLiteral("dpiY"), false));
        SetCollapsed(GetXmlAttribute<bool>(element, QStringLiteral("collapsed"), false));
        SetThumbnailFilename(ReadText(element, QStringLiteral("thumbnailFilename")));
        // A foreground counts as valid exactly when its path is non-empty.
        SetIsValid(!Path().isEmpty());
        // A failed read of the exported flag alone is absorbed here, so it never fails the whole
        // load.
        try {
            SetExported(GetXmlAttribute<bool>(element, QStringLiteral("exported"), false));
        } catch (XmlException const&) {
            // Older files lack the flag.
            SetExported(false);
        }
        // A shared foreground drops any own settings left from earlier, so a reload never keeps
        // stale copies.
        if (!d->unique) {
            d->uniqueForegroundSettings.reset();
            d->uniqueLayerSettingsMap.clear();
            return TSSuccess;
        }
        d->ReadOwnSettings(element);
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

TSerr ForegroundImageLayer::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        // QXmlStreamWriter takes attributes only before the first child element, so all six flags
        // are written before the id.
        writer.writeStartElement(QStringLiteral("foregroundImageLayer"));
        WriteXmlAttribute<bool>(writer, QStringLiteral("enabled"), IsEnabled());
        WriteXmlAttribute<bool>(writer, QStringLiteral("collapsed"), IsCollapsed());
        WriteXmlAttribute<bool>(writer, QStringLiteral("viewed"), d->viewed);
        WriteXmlAttribute<bool>(writer, QStringLiteral("batched"), d->batched);
        WriteXmlAttribute<bool>(writer, QStringLiteral("unique"), d->unique);
        WriteXmlAttribute<bool>(writer, QStringLiteral("exported"), d->exported);
        // The id is written as text, which ReadText reads back and passes to SetId.
        WriteXmlElement<std::wstring>(writer, Id().toString().toStdWString(), QStringLiteral("id"), true);
        WriteXmlElement<std::uint32_t>(writer, static_cast<std::uint32_t>(Type()), QStringLiteral("type"), false);
        WriteXmlElement<std::wstring>(writer, Name().toStdWString(), QStringLiteral("name"), true);
        WriteXmlElement<std::wstring>(writer, Path().toStdWString(), QStringLiteral("path"), true);
        WriteXmlElement<std::uint32_t>(writer, DpiX(), QStringLiteral("dpiX"), false);
        WriteXmlElement<std::uint32_t>(writer, DpiY(), QStringLiteral("dpiY"), false);
        WriteXmlElement<std::wstring>(writer, ThumbnailFilename().toStdWString(), QStringLiteral("thumbnailFilename"),
                                      true);
        // Own settings are written only for a unique foreground, matching LoadFromXml, which reads
        // them only when unique is set.
        if (d->unique)
            d->WriteOwnSettings(writer);
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
