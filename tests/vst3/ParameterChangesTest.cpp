/*
 * Tests a single parameter's queue of (offset, value) points and a list that holds one queue per
 * parameter id. A queue keeps its points sorted by sample offset, and adding a point at an
 * existing offset replaces that point. The list hands back the existing queue when an id repeats.
 * Clear empties the list so that fresh, empty queues are handed out afterwards.
 */
#include "ParameterChanges.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using vst3host::ParameterChanges;
using vst3host::ParamValueQueue;

namespace {

TEST(ParamValueQueue, KeepsPointsSortedAndReplacesAnEqualOffset) {
  ParamValueQueue queue(7);
  struct Add {
    int32 offset;
    double value;
    int32 index;  // expected
  };
  // Trace: 10 goes in at index 0. Then 0 is inserted in front, 5 lands between them at index 1,
  // and 10 again replaces its point at index 2 with 0.9 without adding a point. Finally 63 appends
  // at index 3, for 4 points in all.
  const Add adds[] = {{10, 0.1, 0}, {0, 0.0, 0}, {5, 0.5, 1}, {10, 0.9, 2}, {63, 1.0, 3}};
  for (const Add& add : adds) {
    int32 index = -1;
    ASSERT_EQ(queue.addPoint(add.offset, add.value, index), kResultTrue);
    EXPECT_EQ(index, add.index) << add.offset;
  }
  ASSERT_EQ(queue.getPointCount(), 4);
  const int32 offsets[] = {0, 5, 10, 63};
  const double values[] = {0.0, 0.5, 0.9, 1.0};
  for (int32 i = 0; i < 4; ++i) {
    int32 offset = -1;
    ParamValue value = -1;
    ASSERT_EQ(queue.getPoint(i, offset, value), kResultTrue);
    EXPECT_EQ(offset, offsets[i]);
    EXPECT_EQ(value, values[i]);
  }
  int32 offset = 0;
  ParamValue value = 0;
  // Indices on either side of the range give kResultFalse rather than an error code.
  EXPECT_EQ(queue.getPoint(4, offset, value), kResultFalse);
  EXPECT_EQ(queue.getPoint(-1, offset, value), kResultFalse);
  EXPECT_EQ(queue.getParameterId(), 7u);
}

TEST(ParameterChanges, GivesOneQueuePerParameter) {
  ParameterChanges changes;
  int32 index = -1;
  IParamValueQueue* gain = changes.addParameterData(3, index);
  EXPECT_EQ(index, 0);
  // kNoParamId is taken as an ordinary id and gets a queue of its own.
  IParamValueQueue* mix = changes.addParameterData(kNoParamId, index);
  EXPECT_EQ(index, 1);
  // A repeated id returns the queue it already has, along with its original index.
  EXPECT_EQ(changes.addParameterData(3, index), gain);
  EXPECT_EQ(index, 0);
  EXPECT_NE(gain, mix);
  EXPECT_EQ(changes.getParameterCount(), 2);
  EXPECT_EQ(changes.getParameterData(1), mix);
  EXPECT_EQ(changes.getParameterData(2), nullptr);
  EXPECT_EQ(changes.getParameterData(-1), nullptr);
  EXPECT_EQ(changes.FindQueue(kNoParamId), mix);
  EXPECT_EQ(changes.FindQueue(4), nullptr);
}

TEST(ParameterChanges, AClearedListHandsOutEmptyQueuesAgain) {
  ParameterChanges changes;
  // AddChange makes a queue on the first use of an id and adds a point to it, so parameter 1 ends
  // up with two points.
  changes.AddChange(1, 0, 0.25);
  changes.AddChange(1, 8, 0.5);
  changes.AddChange(2, 0, 1.0);
  ASSERT_EQ(changes.FindQueue(1)->getPointCount(), 2);

  changes.Clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  EXPECT_EQ(changes.FindQueue(1), nullptr);
  int32 index = -1;
  // A queue handed out after Clear carries the new id and none of the earlier points.
  IParamValueQueue* queue = changes.addParameterData(9, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(queue->getParameterId(), 9u);
  EXPECT_EQ(queue->getPointCount(), 0);
}

}  // namespace
