#pragma once

#include "Modules/App/Model/TSerr.h"

#include <exception>
#include <string>

namespace tsr::app {

// Carries a status out of a failed read or write of a model element to the LoadFromXml or
// WriteToXml that catches it. Only the status travels further; the message is for debugging.
// what() is deliberately left as the standard one.
class XmlException : public std::exception {
public:
    XmlException(TSerr status, std::string message);
    ~XmlException() override;

    TSerr Status() const { return m_status; }
    std::string const& Message() const { return m_message; }

private:
    TSerr m_status;
    std::string m_message;
};

} // namespace tsr::app
