/*
 * A process-wide count of live library objects, raised by each construction and lowered by each
 * destruction; ACFCanUnloadNow reads it.
 */
#include "AAX_CModuleObject.h"

#include <atomic>

namespace
{
std::atomic<int> sNumAlive{0};
} // namespace

AAX_CModuleObject::AAX_CModuleObject()
{
  sNumAlive.fetch_add(1, std::memory_order_relaxed);
}

AAX_CModuleObject::~AAX_CModuleObject()
{
  sNumAlive.fetch_sub(1, std::memory_order_relaxed);
}

int AAX_CModuleObject::NumAlive()
{
  return sNumAlive.load(std::memory_order_relaxed);
}
