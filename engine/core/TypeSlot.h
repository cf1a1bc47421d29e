#pragma once

namespace eng {

class ComponentType;

/// Where each registered component class finds its type record (set by its registrar).
template <class T> struct TypeSlot { static inline const ComponentType* type = nullptr; };

} // namespace eng
