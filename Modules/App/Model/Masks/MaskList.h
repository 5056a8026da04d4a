#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Masks/Mask.h"

#include <QUuid>

#include <memory>
#include <vector>

namespace tsr::app {

// The canvas's mask tool: draw new handles, or select handles with a rubber band.
enum MaskMode : int {
    MaskModeDrawHandles = 0,
    MaskModeSelectHandles = 1,
};

// The masks of one set of foreground settings, in order of application, with the Masks panel's
// selection, the counter that numbers new masks and the canvas's mask tool mode.
// Positions are 1-based; 0 means no mask.
class MaskList : public AbstractProjectItem {
public:
    using MaskPointer = std::shared_ptr<Mask>;
    using MaskIterator = std::vector<MaskPointer>::const_iterator;

    MaskList();
    // Copies hold new mask objects with the same ids; the mask mode is not copied (a new copy
    // has mode 0, an assigned list keeps its own).
    MaskList(MaskList const& other);
    MaskList& operator=(MaskList const& other);
    ~MaskList() override;

    void DeepCopy(MaskList const& other);

    // Masks are shared with whoever obtains them; callers pass non-null masks.
    TSerr Add(MaskPointer mask);
    TSerr Remove(QUuid const& id);
    TSerr Get(QUuid const& id, MaskPointer& mask) const;
    TSerr MoveUp(QUuid const& id);
    TSerr MoveDown(QUuid const& id);
    TSerr IndexToID(unsigned int index, QUuid& id) const;
    TSerr IdToIndex(QUuid const& id, unsigned int& index) const;
    std::size_t EnabledCount() const;
    std::size_t Size() const { return m_masks.size(); }
    MaskIterator Begin() const { return m_masks.cbegin(); }
    MaskIterator End() const { return m_masks.cend(); }
    void Clear();

    // Not adjusted when masks are added or removed.
    QUuid const& CurrentlySelectedMask() const { return m_selected; }
    void SetCurrentlySelectedMask(QUuid const& id) { m_selected = id; }
    unsigned int NameSuffix() const { return m_nameSuffix; }
    void SetNameSuffix(unsigned int suffix) { m_nameSuffix = suffix; }
    void IncrementNameSuffix() { ++m_nameSuffix; }
    MaskMode CurrentMaskMode() const { return m_mode; }
    void SetCurrentMaskMode(MaskMode mode) { m_mode = mode; }

    // Given the element that holds `maskList` (the foreground settings element); a missing
    // `maskList` is not an error.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

protected:
    // The reading behind LoadFromXml: throws XmlException, with its message, at the first fault.
    void ReadXml(QDomElement& element);

private:
    std::vector<MaskPointer> m_masks;
    QUuid m_selected;
    unsigned int m_nameSuffix = 1;
    MaskMode m_mode = MaskModeDrawHandles;
};

} // namespace tsr::app
