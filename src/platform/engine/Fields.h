#pragma once
// One list of a component's settings, walked by a visitor. The same list serves cloning
// (handles inside a cloned hierarchy are remapped), the level loader and the debug inspector.
//
//   void Fields(FieldVisitor& f) override { f("speed", _speed); f("target", _target); }
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

// The values an enumeration field may hold, for readers of outside data (a level file's settings).
// Give the range next to the enumeration: template <> struct EnumRange<E> { static constexpr int min = 0, max = 4; };
template <class T>
struct EnumRange;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, int& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, float& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, std::string& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, Vector3& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, Quaternion& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, Color& v) { (void)name, (void)v; }
    virtual void Visit(const char* name, RefBase& v) { (void)name, (void)v; }
    // An enumeration with a known range; other visitors see it as the int it is.
    virtual void VisitEnum(const char* name, int& v, int min, int max) {
        (void)min, (void)max;
        Visit(name, v);
    }
    // A list: the visitor may resize it (the loader does) before its elements are visited.
    virtual bool BeginList(const char* name, std::size_t& size) { (void)name, (void)size; return true; }
    virtual void EndList() {}

    template <class T>
    void operator()(const char* name, T& v) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(v);
            if constexpr (requires { EnumRange<T>::min; EnumRange<T>::max; })
                VisitEnum(name, i, EnumRange<T>::min, EnumRange<T>::max);
            else
                Visit(name, i);
            v = static_cast<T>(i);
        } else if constexpr (std::is_base_of_v<RefBase, T>) {
            Visit(name, static_cast<RefBase&>(v));
        } else {
            Visit(name, v);
        }
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& list) {
        std::size_t size = list.size();
        if (!BeginList(name, size)) return;
        if (size != list.size()) list.resize(size);
        for (auto& e : list) (*this)(name, e);
        EndList();
    }
    void operator()(const char* name, std::vector<bool>& list) {
        std::size_t size = list.size();
        if (!BeginList(name, size)) return;
        if (size != list.size()) list.resize(size);
        for (std::size_t i = 0; i < list.size(); ++i) {
            bool b = list[i];
            Visit(name, b);
            list[i] = b;
        }
        EndList();
    }
};

}  // namespace engine
