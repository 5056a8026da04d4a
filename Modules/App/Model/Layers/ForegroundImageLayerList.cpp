/*
 * Keeps the batch's foregrounds keyed by id, along with the list-wide default foreground settings
 * and a map of default settings per layer. Load and Add hand these defaults to each foreground
 * through SetDefault. CreateLayerSettings and RemoveLayerSettings then keep the list's map and
 * every foreground's copy of it in step. Lookups by foreground id fall back to the list's defaults
 * when the id is unknown. Load reads the defaults before any foreground so that each foreground
 * can be given them, and Write emits the same element structure.
 */
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomDocument>

#include <new>

namespace tsr::app {

// Holds the list's state. The foregrounds and the default settings are shared pointers that the
// foregrounds also hold.
class ForegroundImageLayerList::ForegroundImageLayerListImpl {
public:
    void Load(QDomElement const& element);
    void Write(QXmlStreamWriter& writer) const;

    bool enabled = true;
    bool collapsed = false;
    // Load and Write do not read or write the fields from here through autoExportDirectory.
    ArrangedBySorting arrangedByOption = ArrangedByFilename;
    Qt::SortOrder sortDirection = Qt::AscendingOrder;
    bool hotFolderEnabled = false;
    bool autoExportEnabled = false;
    QString hotFolderDirectory;
    QString autoExportDirectory;
    // Keyed by foreground id, so each id appears at most once.
    ForegroundMap foregrounds;
    // Null until Load runs. A foreground added earlier through Add gets this null pointer as its
    // defaults.
    std::shared_ptr<ForegroundImageLayerSettings> defaultForegroundSettings;
    LayerSettingsMap defaultLayerSettingsMap;
};

namespace {

// The same text is used for every out-of-memory status in this file.
char const outOfMemory[] = "There was not enough memory to allocate to the project.";

// The section of the default layer settings that a layer of this type starts from; null for a
// type that has none.
QDomElement DefaultSection(QDomDocument const& defaults, LayerType type)
{
    char const* name = nullptr;
    // The foreground type and any other type not listed fall to the default case, which makes
    // CreateLayerSettings refuse the layer.
    switch (type) {
    case LayerTypeBackground:
        name = "backgroundLayerSettings";
        break;
    case LayerTypeOverlay:
        name = "overlayLayerSettings";
        break;
    case LayerTypeImage:
        name = "layerSettings";
        break;
    default:
        return QDomElement();
    }
    // A missing "defaultLayerSettings" element yields a null element, and so a null section.
    return defaults.firstChildElement(QStringLiteral("defaultLayerSettings")).firstChildElement(QString::fromLatin1(name));
}

} // namespace

void ForegroundImageLayerList::ForegroundImageLayerListImpl::Load(QDomElement const& element)
{
    enabled = GetXmlAttribute<bool>(element, QStringLiteral("enabled"), false);
    collapsed = GetXmlAttribute<bool>(element, QStringLiteral("collapsed"), false);

    // The defaults element is required, while the list attributes above are read with the same
    // call the layers use.
    QDomElement defaults = element.firstChildElement(QStringLiteral("defaultImageSettings"));
    if (defaults.isNull())
        throw XmlException(TSContentError, "defaultImageSettings Tag is missing");

    // A fresh object replaces the earlier defaults. Foregrounds added before this call keep the
    // pointer they were given.
    defaultForegroundSettings = std::make_shared<ForegroundImageLayerSettings>();
    if (defaultForegroundSettings->LoadFromXml(defaults) != TSSuccess)
        throw XmlException(TSContentError, "Default foreground image settings could not be loaded");

    QDomElement const layerSettings = defaults.firstChildElement(QStringLiteral("layerSettings"));
    for (QDomElement setting = layerSettings.firstChildElement(QStringLiteral("layerSetting")); !setting.isNull();
         setting = setting.nextSiblingElement(QStringLiteral("layerSetting"))) {
        auto settings = std::make_shared<ImageLayerSettings>();
        if (settings->LoadFromXml(setting) != TSSuccess)
            throw XmlException(TSContentError, "Unique layer settings could not be loaded");
        // Keyed by ParentId, so a later entry for the same layer replaces the earlier one.
        defaultLayerSettingsMap[settings->ParentId()] = settings;
    }

    for (QDomElement child = element.firstChildElement(QStringLiteral("foregroundImageLayer")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("foregroundImageLayer"))) {
        // Name and path start empty and are filled in by the foreground's own LoadFromXml.
        auto foreground = std::make_shared<ForegroundImageLayer>(QString(), QString());
        // One bad foreground fails the whole list with TSContentError, whatever status the
        // foreground reported.
        if (foreground->LoadFromXml(child) != TSSuccess)
            throw XmlException(TSContentError, "Foreground could not be loaded.");
        // The later foreground has already been read in full, but it is dropped.
        if (foregrounds.count(foreground->Id()) != 0)
            continue; // the first foreground with an id stays
        // This comes after the defaults are loaded, so each foreground sees the same default
        // object and a copy of the finished map.
        foreground->SetDefault(defaultForegroundSettings, defaultLayerSettingsMap);
        foregrounds.emplace(foreground->Id(), foreground);
    }
}

void ForegroundImageLayerList::ForegroundImageLayerListImpl::Write(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("foregroundImageLayerList"));
    WriteXmlAttribute<bool>(writer, QStringLiteral("collapsed"), collapsed);
    WriteXmlAttribute<bool>(writer, QStringLiteral("enabled"), enabled);

    writer.writeStartElement(QStringLiteral("defaultImageSettings"));
    // With no default settings object, the "defaultImageSettings" element is still written,
    // holding only "layerSettings".
    if (defaultForegroundSettings && defaultForegroundSettings->WriteToXml(writer) != TSSuccess)
        throw XmlException(TSWriteError, "Foreground settings could not be saved");
    writer.writeStartElement(QStringLiteral("layerSettings"));
    for (auto const& [id, settings] : defaultLayerSettingsMap) {
        if (settings->WriteToXml(writer) != TSSuccess)
            throw XmlException(TSWriteError, "Layer settings could not be saved");
    }
    writer.writeEndElement(); // layerSettings
    writer.writeEndElement(); // defaultImageSettings

    for (auto const& [id, foreground] : foregrounds) {
        // A foreground's failure status travels out inside the exception instead of being
        // replaced.
        if (TSerr const status = foreground->WriteToXml(writer); status != TSSuccess)
            throw XmlException(status, "Foreground could not be saved");
    }
    writer.writeEndElement();
}

ForegroundImageLayerList::ForegroundImageLayerList()
    : d(std::make_unique<ForegroundImageLayerListImpl>())
{
}

ForegroundImageLayerList::~ForegroundImageLayerList() = default;

bool ForegroundImageLayerList::IsEnabled() const { return d->enabled; }
void ForegroundImageLayerList::SetEnabled(bool enabled) { d->enabled = enabled; }
bool ForegroundImageLayerList::IsCollapsed() const { return d->collapsed; }
void ForegroundImageLayerList::SetCollapsed(bool collapsed) { d->collapsed = collapsed; }
ArrangedBySorting ForegroundImageLayerList::ArrangedByOption() const { return d->arrangedByOption; }
void ForegroundImageLayerList::SetArrangedByOption(ArrangedBySorting option) { d->arrangedByOption = option; }
Qt::SortOrder ForegroundImageLayerList::SortDirection() const { return d->sortDirection; }
void ForegroundImageLayerList::SetSortDirection(Qt::SortOrder direction) { d->sortDirection = direction; }
bool ForegroundImageLayerList::IsHotFolderEnabled() const { return d->hotFolderEnabled; }
void ForegroundImageLayerList::SetHotFolderEnabled(bool enabled) { d->hotFolderEnabled = enabled; }
bool ForegroundImageLayerList::IsAutoExportEnabled() const { return d->autoExportEnabled; }
void ForegroundImageLayerList::SetAutoExportEnabled(bool enabled) { d->autoExportEnabled = enabled; }
QString const& ForegroundImageLayerList::HotFolderDirectory() const { return d->hotFolderDirectory; }
void ForegroundImageLayerList::SetHotFolderDirectory(QString const& directory) { d->hotFolderDirectory = directory; }
QString const& ForegroundImageLayerList::AutoExportDirectory() const { return d->autoExportDirectory; }
void ForegroundImageLayerList::SetAutoExportDirectory(QString const& directory) { d->autoExportDirectory = directory; }

std::size_t ForegroundImageLayerList::Size() const { return d->foregrounds.size(); }
bool ForegroundImageLayerList::IsEmpty() const { return d->foregrounds.empty(); }
bool ForegroundImageLayerList::Exists(QUuid const& id) const { return d->foregrounds.count(id) != 0; }
ForegroundImageLayerList::ConstIterator ForegroundImageLayerList::ConstBegin() const { return d->foregrounds.cbegin(); }
ForegroundImageLayerList::ConstIterator ForegroundImageLayerList::ConstEnd() const { return d->foregrounds.cend(); }

std::shared_ptr<ForegroundImageLayer> ForegroundImageLayerList::Get(QUuid const& id) const
{
    auto const found = d->foregrounds.find(id);
    return found == d->foregrounds.end() ? nullptr : found->second;
}

std::shared_ptr<ForegroundImageLayer> ForegroundImageLayerList::GetFromPath(QString const& path) const
{
    // A linear search that returns the first foreground with an equal path, in map order.
    for (auto const& [id, foreground] : d->foregrounds) {
        if (foreground->Path() == path)
            return foreground;
    }
    return nullptr;
}

QUuid ForegroundImageLayerList::IdFromPath(QString const& path) const
{
    std::shared_ptr<ForegroundImageLayer> const foreground = GetFromPath(path);
    // Returns a null QUuid when no foreground has the path.
    return foreground ? foreground->Id() : QUuid();
}

bool ForegroundImageLayerList::ExistsFromPath(QString const& path) const
{
    return GetFromPath(path) != nullptr;
}

TSerr ForegroundImageLayerList::Add(std::shared_ptr<ForegroundImageLayer> foreground)
{
    // Duplicate ids are refused, and the list is left unchanged.
    if (Exists(foreground->Id()))
        return TSForegroundLayerExists;
    // The foreground gets the defaults as they stand now. Settings created later reach it only
    // through CreateLayerSettings.
    foreground->SetDefault(d->defaultForegroundSettings, d->defaultLayerSettingsMap);
    d->foregrounds.emplace(foreground->Id(), std::move(foreground));
    return TSSuccess;
}

TSerr ForegroundImageLayerList::Remove(QUuid const& id)
{
    // erase returns the number of entries removed, so an unknown id gives
    // TSForegroundPathNotFound.
    return d->foregrounds.erase(id) ? TSSuccess : TSForegroundPathNotFound;
}

// Only the foregrounds are removed. The default settings and the map stay.
void ForegroundImageLayerList::Clear() { d->foregrounds.clear(); }

std::shared_ptr<ForegroundImageLayerSettings>
ForegroundImageLayerList::GetForegroundLayerSettings(QUuid const& foregroundId) const
{
    // An unknown id, such as a null QUuid, gives the list's defaults.
    if (std::shared_ptr<ForegroundImageLayer> const foreground = Get(foregroundId))
        return foreground->ForegroundSettings();
    return d->defaultForegroundSettings;
}

std::shared_ptr<ImageLayerSettings> ForegroundImageLayerList::GetLayerSettings(QUuid const& layerId,
                                                                               QUuid const& foregroundId) const
{
    // For a known foreground only its own choice of map is consulted, with no fallback to the
    // list's map when the layer is missing there.
    if (std::shared_ptr<ForegroundImageLayer> const foreground = Get(foregroundId))
        return foreground->LayerSettings(layerId);
    auto const found = d->defaultLayerSettingsMap.find(layerId);
    return found == d->defaultLayerSettingsMap.end() ? nullptr : found->second;
}

void ForegroundImageLayerList::CreateLayerSettings(QDomDocument& defaults, std::shared_ptr<ImageLayer> const& layer)
{
    try {
        QDomElement section = DefaultSection(defaults, layer->Type());
        if (section.isNull())
            throw XmlException(TSContentError, "Invalid layer type");
        // One settings object is shared by the list's map and the default copies held by every
        // foreground.
        auto const settings = std::make_shared<ImageLayerSettings>(layer->Id(), section);
        d->defaultLayerSettingsMap[layer->Id()] = settings;
        for (auto const& [id, foreground] : d->foregrounds) {
            // A unique foreground gets a separate object built from the same section, so its edits
            // stay its own.
            if (foreground->IsUnique())
                foreground->CreateUniqueLayerSettings(layer->Id(), std::make_shared<ImageLayerSettings>(layer->Id(), section));
            // Needed because SetDefault copied the map: without this call no foreground would see
            // the new layer's defaults.
            foreground->CreateLayerSettings(layer->Id(), settings);
        }
    } catch (std::bad_alloc const&) {
        throw XmlException(TSLoadOutOfMemory, outOfMemory);
    }
}

void ForegroundImageLayerList::RemoveLayerSettings(QUuid const& layerId)
{
    // Matches on ParentId, just as the foregrounds' own removal does.
    std::erase_if(d->defaultLayerSettingsMap,
                  [&layerId](auto const& entry) { return entry.second->ParentId() == layerId; });
    for (auto const& [id, foreground] : d->foregrounds)
        foreground->RemoveLayerSettings(layerId);
}

TSerr ForegroundImageLayerList::LoadFromXml(QDomElement& element)
{
    try {
        // The inner catch turns an allocation failure into an XmlException so the outer catch can
        // report it as a status.
        try {
            d->Load(element);
        } catch (std::bad_alloc const&) {
            throw XmlException(TSLoadOutOfMemory, outOfMemory);
        }
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

TSerr ForegroundImageLayerList::WriteToXml(QXmlStreamWriter& writer) const
{
    d->Write(writer);
    return TSSuccess;
}

} // namespace tsr::app
