// Writes a document as WriteTree would, but element by element: a large part (a field with a
// million categories, a test's long tables) is written as it is made and released, instead of
// being held in a tree until the whole document exists.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LongTextAside.h"
#include "XMLElement.h"

class XMLStreamWriter {
public:
    // Writes the declaration.
    XMLStreamWriter(std::ostream& out, const char* docType, bool formatted);

    // Starts an element with the tag and attributes of `start` (its children are not written):
    // what follows until its Close is its content.
    void Open(const XMLElement& start);
    // Writes a whole element as the next child of the open one. When the stream carries a
    // LongTextAside (algcore/LongTextAside.h), its long rows are set aside as copies; with
    // WriteLasting, which is for elements that outlive every use of the aside, as views.
    void Write(const XMLElement& element);
    void WriteLasting(const XMLElement& element);
    void Close();
    // Closes what is open and ends the document.
    void Finish();

private:
    struct OpenElement {
        std::string tag;
        bool hasChildren = false;
    };
    void BeforeChild();
    void WriteChild(const XMLElement& element, bool lasts);

    std::ostream& out_;
    bool formatted_;
    LongTextAside* aside_;
    std::vector<OpenElement> open_;
};
