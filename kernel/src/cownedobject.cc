// Ownership bookkeeping: who holds an object, and the owner lists that free
// what is left when their holder goes away.
#include "omnetpp/cownedobject.h"

#include <cstdlib>
#include <new>

namespace omnetpp {

cSoftOwner *cOwnedObject::defaultOwner = nullptr;

cOwnedObject::cOwnedObject(const char *name) : cNamedObject(name) { takeByDefaultOwner(); }

cOwnedObject::cOwnedObject(const cOwnedObject& other) : cNamedObject(other) { takeByDefaultOwner(); }

cOwnedObject& cOwnedObject::operator=(const cOwnedObject& other)
{
    cNamedObject::operator=(other);
    return *this;
}

cOwnedObject::~cOwnedObject()
{
    if (owner)
        owner->ownedObjectDeleted(this);
}

void cOwnedObject::takeByDefaultOwner()
{
    if (defaultOwner)
        defaultOwner->take(this);
}

void cOwnedObject::take(cOwnedObject *object)
{
    if (object->owner == this)
        return;
    if (object->owner)
        object->owner->yieldOwnership(object, this);
    object->owner = this;
    object->ownerPosition = -1;
}

void cOwnedObject::drop(cOwnedObject *object)
{
    if (object->owner != this)
        return;
    object->owner = nullptr;
    object->ownerPosition = -1;
}

std::string cOwnedObject::getFullPath() const
{
    if (!owner)
        return getFullName();
    return owner->getFullPath() + "." + getFullName();
}

// The list is a plain array so that taking and releasing cost O(1) and an
// owner without objects costs no allocation.
void cSoftOwner::add(cOwnedObject *object)
{
    if (count == capacity) {
        // From one: most of a large network's modules hold one object or two
        // for good (a timer, a watch, a message kept to send again).
        int newCapacity = capacity ? 2 * capacity : 1;
        auto grown = static_cast<cOwnedObject **>(std::realloc(objects, newCapacity * sizeof(cOwnedObject *)));
        if (!grown)
            throw std::bad_alloc();
        objects = grown;
        capacity = newCapacity;
    }
    object->ownerPosition = count;
    objects[count++] = object;
}

void cSoftOwner::remove(cOwnedObject *object)
{
    int position = object->ownerPosition;
    if (position < 0 || position >= count || objects[position] != object)
        return;
    cOwnedObject *last = objects[--count];
    objects[position] = last;
    last->ownerPosition = position;
    object->ownerPosition = -1;
}

// Every message changes hands this way at least twice per event, so these
// read the owner field itself rather than through getOwner().
void cSoftOwner::take(cOwnedObject *object)
{
    if (object->owner == this)
        return;
    cOwnedObject::take(object);
    add(object);
}

void cSoftOwner::drop(cOwnedObject *object)
{
    if (object->owner != this)
        return;
    remove(object);
    object->owner = nullptr;
    object->ownerPosition = -1;
}

void cSoftOwner::ownedObjectDeleted(cOwnedObject *object) { remove(object); }

void cSoftOwner::yieldOwnership(cOwnedObject *object, cObject *) { remove(object); }

void cSoftOwner::deleteOwnedObjects()
{
    while (count > 0) {
        cOwnedObject *object = objects[count - 1];
        delete object;  // its destructor removes it from the list
    }
}

cSoftOwner::~cSoftOwner()
{
    deleteOwnedObjects();
    std::free(objects);
}

}  // namespace omnetpp
