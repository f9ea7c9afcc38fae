// check_and_cast<T>(p): a dynamic_cast that fails with a runtime error naming
// both types instead of returning null.
#ifndef OMNETPP_CHECKANDCAST_H
#define OMNETPP_CHECKANDCAST_H

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "cexception.h"
#include "cobject.h"
#include "simutil.h"

namespace omnetpp {

namespace internal {
[[noreturn]] void failedCast(const cObject *object, const std::type_info& target);
[[noreturn]] void nullCast(const std::type_info& target);
}  // namespace internal

namespace internal {
// Whether a T* can be turned into a P by static_cast (not when T is a virtual base).
template<class P, class T, class = void>
struct StaticallyCastable : std::false_type
{
};
template<class P, class T>
struct StaticallyCastable<P, T, std::void_t<decltype(static_cast<P>(std::declval<T *>()))>> : std::true_type
{
};
}  // namespace internal

template<class P, class T>
P check_and_cast(T *object)
{
    typedef typename std::remove_pointer<P>::type Target;
    if (!object)
        internal::nullCast(typeid(Target));
    // Models cast each message they receive to its own class: when the
    // object is of exactly that class, the type's identity settles it
    // without a search of the class hierarchy.
    if constexpr (internal::StaticallyCastable<P, T>::value)
        if (&typeid(*object) == &typeid(Target))
            return static_cast<P>(object);
    P result = dynamic_cast<P>(object);
    if (!result)
        internal::failedCast(object, typeid(Target));
    return result;
}

template<class P, class T>
P check_and_cast_nullable(T *object)
{
    return object ? check_and_cast<P>(object) : nullptr;
}

}  // namespace omnetpp

#endif
