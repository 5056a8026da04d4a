/*
 * Keeps the status and the debugging message that a failed XML read or write carries.
 */
#include "Modules/App/Model/XmlException.h"

#include <utility>

namespace tsr::app {

XmlException::XmlException(TSerr status, std::string message)
    : m_status(status)
    , m_message(std::move(message))
{
}

XmlException::~XmlException() = default;

} // namespace tsr::app
