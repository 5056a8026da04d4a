#pragma once

#include "Modules/App/Model/TSerr.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace tsr::app {

// Base of every persistent model class. WriteToXml writes the object's own element at the
// writer's position; LoadFromXml reads from the element it is given (its own element, or the
// parent in which it looks up its own one, as each class documents). A failed load is not
// rolled back: fields read before the failure keep their new values.
class AbstractProjectItem {
public:
    virtual ~AbstractProjectItem();

    virtual TSerr LoadFromXml(QDomElement& element) = 0;
    virtual TSerr WriteToXml(QXmlStreamWriter& writer) const = 0;

protected:
    AbstractProjectItem() = default;
    AbstractProjectItem(AbstractProjectItem const&) = default;
    AbstractProjectItem& operator=(AbstractProjectItem const&) = default;
};

} // namespace tsr::app
