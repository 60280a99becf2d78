#pragma once
// The readable C++ name of a type ("engine::Text" rather than the compiler's mangled one), for
// log lines and crash reports.
#include <string>
#include <typeinfo>

namespace engine {

/// A mangled name as typeid gives it, demangled; the name itself when it cannot be.
std::string Demangle(const char* mangled);
inline std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

}  // namespace engine
