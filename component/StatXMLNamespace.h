// The identifiers carried by the root of every stored result document.
#pragma once

namespace statxml {
inline constexpr const char* kNamespace = "http://npar.example/xml/statxml";
inline constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kSchemaLocation = "http://npar.example/xml/statxml/StatXML_7.0.xsd";
}  // namespace statxml
