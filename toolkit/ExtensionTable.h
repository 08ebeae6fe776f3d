// The eight OpenGL extensions the show asks about, and which of them the driver offers.
// One process-wide table (ExtensionTable::instance()); InitializeGraphics marks it from the
// driver's extension string and HasExtension reads it.
#pragma once

#include <string>
#include <vector>

class ExtensionTable {
public:
    // The names, blank-separated, with the trailing blank that ends the last one.
    static constexpr const char* kNames =
        "GL_EXT_compiled_vertex_array GL_NV_vertex_array_range GL_NV_vertex_array_range2 "
        "GL_NV_register_combiners GL_ARB_multitexture GL_ARB_texture_cube_map "
        "GL_ARB_vertex_program GL_ARB_fragment_program ";

    ExtensionTable();

    static ExtensionTable& instance();

    // Marks each entry present when a blank-separated token of the driver's string equals
    // its name exactly (the string's end also ends a token); a null string marks nothing.
    // The string is kept (not copied: the driver owns it).
    void markPresent(const char* driverExtensions);
    // Clears every flag and forgets the driver's string.
    void reset();

    // True when name is one of the eight names (case-sensitive) and the driver offers it.
    bool has(const char* name) const;
    // True when the driver's string (as kept by markPresent) holds name as a token, whichever
    // extension it is.
    bool offers(const char* name) const;

    std::size_t size() const { return entries_.size(); }
    const char* driverString() const { return driverString_; }

private:
    struct Entry {
        bool present;
        std::string name;
    };
    std::vector<Entry> entries_;
    const char* driverString_ = nullptr;
};

// ExtensionTable::instance().has(name).
bool HasExtension(const char* name);
