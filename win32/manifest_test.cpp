// The manifests that the two Windows programs are started with, read back from the built
// programs as Windows reads them. Wine starts a program the same with or without them;
// Windows does not: without common controls 6 there is no TaskDialogIndirect and the window
// does not open, without DPI awareness it is drawn blurred, and without longPathAware the
// system's long-path setting does not reach the program.

#include <gtest/gtest.h>
#include <map>
#include <objidl.h>
#include <shlwapi.h>
#include <string>
#include <vector>
#include <windows.h>
#include <xmllite.h>

namespace {

const std::wstring kWindowsSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
const std::wstring kWindowsSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";

struct Element {
    std::wstring space; // the namespace URI
    std::wstring name;  // the local name
    std::map<std::wstring, std::wstring> attributes;
    std::wstring text;
};

// The manifest resource (RT_MANIFEST 1) of a program, as its bytes.
std::string manifestOf(const wchar_t* program) {
    const HMODULE module =
        LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        ADD_FAILURE() << "cannot load " << program << ": error " << GetLastError();
        return {};
    }
    std::string bytes;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
        const HGLOBAL loaded = LoadResource(module, found);
        const auto* data = static_cast<const char*>(LockResource(loaded));
        bytes.assign(data, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return bytes;
}

// Every element of the XML text, in document order, read by XmlLite: a manifest that is not
// well-formed fails here as it fails when Windows starts the program.
std::vector<Element> elementsOf(const std::string& xml) {
    using Create = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
    const HMODULE xmllite = LoadLibraryW(L"xmllite.dll");
    const auto create = xmllite ? reinterpret_cast<Create>(reinterpret_cast<void*>(
                                      GetProcAddress(xmllite, "CreateXmlReader")))
                                : nullptr;
    if (!create) {
        ADD_FAILURE() << "no XmlLite";
        return {};
    }
    IXmlReader* reader = nullptr;
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size()));
    std::vector<Element> elements;
    if (FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader), nullptr)) ||
        FAILED(reader->SetInput(stream))) {
        ADD_FAILURE() << "XmlLite does not take the manifest";
    } else {
        std::vector<std::size_t> open;
        XmlNodeType type;
        HRESULT step;
        const auto value = [](HRESULT (IXmlReader::*get)(const WCHAR**, UINT*), IXmlReader* r) {
            const WCHAR* text = nullptr;
            UINT length = 0;
            (r->*get)(&text, &length);
            return std::wstring(text, length);
        };
        while ((step = reader->Read(&type)) == S_OK) {
            if (type == XmlNodeType_Element) {
                Element element;
                element.name = value(&IXmlReader::GetLocalName, reader);
                element.space = value(&IXmlReader::GetNamespaceUri, reader);
                const bool empty = reader->IsEmptyElement();
                for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK;
                     more = reader->MoveToNextAttribute()) {
                    element.attributes[value(&IXmlReader::GetLocalName, reader)] =
                        value(&IXmlReader::GetValue, reader);
                }
                elements.push_back(element);
                if (!empty) {
                    open.push_back(elements.size() - 1);
                }
            } else if (type == XmlNodeType_Text && !open.empty()) {
                elements[open.back()].text += value(&IXmlReader::GetValue, reader);
            } else if (type == XmlNodeType_EndElement && !open.empty()) {
                open.pop_back();
            }
        }
        EXPECT_EQ(step, S_FALSE) << "the manifest is not well-formed XML";
    }
    if (reader) {
        reader->Release();
    }
    if (stream) {
        stream->Release();
    }
    return elements;
}

const Element* find(const std::vector<Element>& elements, const std::wstring& space,
                    const std::wstring& name) {
    for (const Element& element : elements) {
        if (element.space == space && element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

void expectCommonToBoth(const std::vector<Element>& manifest) {
    const Element* longPaths = find(manifest, kWindowsSettings2016, L"longPathAware");
    ASSERT_NE(longPaths, nullptr) << "no longPathAware";
    EXPECT_EQ(longPaths->text, L"true");
    const Element* level =
        find(manifest, L"urn:schemas-microsoft-com:asm.v3", L"requestedExecutionLevel");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(narrow(level->attributes.at(L"level")), "asInvoker");
}

TEST(Manifests, TheWindowHasCommonControls6PerMonitorDpiAndLongPaths) {
    const std::vector<Element> manifest = elementsOf(manifestOf(VARDIMO_WINDOW_EXE));
    expectCommonToBoth(manifest);

    bool commonControls6 = false;
    for (const Element& element : manifest) {
        if (element.name == L"assemblyIdentity" && element.attributes.count(L"name") != 0 &&
            element.attributes.at(L"name") == L"Microsoft.Windows.Common-Controls") {
            commonControls6 = element.attributes.at(L"version") == L"6.0.0.0" &&
                              element.attributes.at(L"publicKeyToken") == L"6595b64144ccf1df";
        }
    }
    EXPECT_TRUE(commonControls6) << "no dependency on Microsoft.Windows.Common-Controls 6.0.0.0";

    // Windows 10 1703 and later read dpiAwareness; older ones dpiAware.
    const Element* awareness = find(manifest, kWindowsSettings2016, L"dpiAwareness");
    ASSERT_NE(awareness, nullptr);
    EXPECT_TRUE(awareness->text.starts_with(L"PerMonitorV2")) << narrow(awareness->text);
    const Element* aware = find(manifest, kWindowsSettings2005, L"dpiAware");
    ASSERT_NE(aware, nullptr);
    EXPECT_EQ(aware->text, L"true/pm");
}

TEST(Manifests, TheFilterHasLongPaths) {
    const std::vector<Element> manifest = elementsOf(manifestOf(VARDIMO_CLI_EXE));
    ASSERT_FALSE(manifest.empty()) << "vardimo-cli.exe has no manifest";
    expectCommonToBoth(manifest);
}

} // namespace
