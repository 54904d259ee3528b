// The fixed identifiers written into every result document.
#pragma once

namespace document_ids {
// Each identifier is a string literal with static storage, so the pointer stays valid for the
// whole run and can be used anywhere a document is written.
inline constexpr const char* kNamespace = "https://npar.example/statxml";
inline constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kSchemaLocation = "https://npar.example/statxml/StatXML_7.0.xsd";
inline constexpr const char* kExtender = "npar";
inline constexpr const char* kCopyright = "Copyright (C) the npar authors. All rights reserved.";
inline constexpr const char* kApplicationName = "NonparametricTests";
}  // namespace document_ids
