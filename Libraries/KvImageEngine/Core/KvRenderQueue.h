#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// The machinery the processor and the keyer share: the queue of operations and the step-by-step
// Render over one worker thread per processor core.
class KvRenderQueue
{
public:
    KvRenderQueue(KvAbstractImage* source, KvAbstractImage* destination, KvLookupTables& tables,
                  KvDownsampleFactor factor);

    KvAbstractImage* Source() const { return m_source; }
    KvLookupTables& LookupTables() const { return m_tables; }
    KvDownsampleFactor DownsampleFactor() const { return m_factor; }

    unsigned short Count() const { return static_cast<unsigned short>(m_queue.size()); }
    int Clear();
    // Appends what make() returns; a standard exception becomes its status (default 2) and the
    // queue stays as it was.
    int Add(const std::function<std::shared_ptr<AbstractRenderer>()>& make);
    int Render();

private:
    KvAbstractImage* m_source;
    KvAbstractImage* m_destination;
    KvLookupTables& m_tables;
    KvDownsampleFactor m_factor;
    std::vector<std::shared_ptr<AbstractRenderer>> m_queue;
};

} // namespace kvn::image
