// A reply of XCB that frees itself, for the host's X11 code and the window tests.
//
//   const XcbReply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
//   if (tree) { ... tree->children_len ... }
#pragma once

#include <cstdlib>

namespace vst3host {

template <class Reply>
class XcbReply {
public:
  explicit XcbReply(Reply* reply) : mReply(reply) {}
  ~XcbReply() { std::free(mReply); }
  XcbReply(const XcbReply&) = delete;
  XcbReply& operator=(const XcbReply&) = delete;

  Reply* operator->() const { return mReply; }
  Reply* get() const { return mReply; }
  explicit operator bool() const { return mReply != nullptr; }

private:
  Reply* mReply;
};

}  // namespace vst3host
