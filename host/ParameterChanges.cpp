/*
 * Parameter change lists for one process call. ParameterChanges keeps a pool of ParamValueQueue
 * objects, and only the first mUsed belong to the current block. Each live queue is tied to one
 * parameter id and holds its points sorted by sample offset. Clear only resets the count.
 * addParameterData reuses a pooled queue through Reset before it allocates a new one, so after the
 * first few blocks no allocation happens and the queue pointers stay valid from block to block.
 */
#include "ParameterChanges.h"

#include <algorithm>

using namespace Steinberg;

namespace vst3host {

ParamValueQueue::ParamValueQueue(Vst::ParamID id) : mId(id) {}

// The points are cleared but their capacity is kept for the next parameter.
void ParamValueQueue::Reset(Vst::ParamID id) {
  mId = id;
  mPoints.clear();
}

tresult ParamValueQueue::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

Vst::ParamID ParamValueQueue::getParameterId() { return mId; }

int32 ParamValueQueue::getPointCount() { return static_cast<int32>(mPoints.size()); }

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) {
  // kResultFalse for any index outside 0 .. count - 1, and the out values are left untouched.
  if (index < 0 || index >= getPointCount()) {
    return kResultFalse;
  }
  sampleOffset = mPoints[static_cast<size_t>(index)].offset;
  value = mPoints[static_cast<size_t>(index)].value;
  return kResultTrue;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) {
  // Finds the first point whose offset is not less than sampleOffset. For example, with offsets
  // {0, 64}, adding 32 inserts at index 1, and adding 64 replaces the value at index 1.
  auto at = std::lower_bound(mPoints.begin(), mPoints.end(), sampleOffset,
                             [](const Point& point, int32 offset) { return point.offset < offset; });
  if (at != mPoints.end() && at->offset == sampleOffset) {
    at->value = value;
  } else {
    at = mPoints.insert(at, {sampleOffset, value});
  }
  // Reports where the point ended up, whether it was inserted or replaced.
  index = static_cast<int32>(at - mPoints.begin());
  return kResultTrue;
}

// The queues stay allocated with their old points; a queue is emptied only when addParameterData
// hands it out again through Reset.
void ParameterChanges::Clear() { mUsed = 0; }

void ParameterChanges::AddChange(Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) {
  int32 queueIndex = 0;
  int32 pointIndex = 0;
  // The queue and point indices are not needed here.
  addParameterData(id, queueIndex)->addPoint(sampleOffset, value, pointIndex);
}

ParamValueQueue* ParameterChanges::FindQueue(Vst::ParamID id) {
  // Pooled queues past mUsed still hold the ids from earlier blocks, so only the live ones are
  // searched.
  for (int32 i = 0; i < mUsed; ++i) {
    if (mQueues[static_cast<size_t>(i)]->getParameterId() == id) {
      return mQueues[static_cast<size_t>(i)].get();
    }
  }
  return nullptr;
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

int32 ParameterChanges::getParameterCount() { return mUsed; }

Vst::IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= mUsed) {
    return nullptr;
  }
  return mQueues[static_cast<size_t>(index)].get();
}

Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index) {
  for (int32 i = 0; i < mUsed; ++i) {
    if (mQueues[static_cast<size_t>(i)]->getParameterId() == id) {
      index = i;
      return mQueues[static_cast<size_t>(i)].get();
    }
  }
  // For example, with a pool of 3 and mUsed 1, a new id resets queue 1; once all 3 are live, a
  // fourth queue is appended.
  if (mUsed == static_cast<int32>(mQueues.size())) {
    mQueues.push_back(std::make_unique<ParamValueQueue>(id));
  } else {
    mQueues[static_cast<size_t>(mUsed)]->Reset(id);
  }
  // The new queue takes the next index, and mUsed grows by one.
  index = mUsed++;
  return mQueues[static_cast<size_t>(index)].get();
}

}  // namespace vst3host
