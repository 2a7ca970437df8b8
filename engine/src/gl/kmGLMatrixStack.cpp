/*
 * Keeps matrix stacks on the CPU in the manner of fixed-function GL. kmGLMatrixMode picks the
 * stack that push, pop, load and multiply calls then change, while the getters read a stack by
 * mode and leave the selection alone. No call here uploads anything to GL; a caller fetches the
 * result with kmGLGetMatrix or kmGLGetModelViewProjection.
 */
#include "gl/kmGLMatrixStack.h"

#include <vector>

#include "base/CCCommon.h"
#include "base/ccMacros.h"

namespace cocos2d {

namespace {

// One stack per matrix mode; each always holds at least the current matrix.
struct MatrixStack {
  std::vector<kmMat4> matrices;
  MatrixStack() { reset(); }
  void reset() {
    matrices.assign(1, kmMat4{});
    kmMat4Identity(&matrices.back());
  }
  kmMat4& top() { return matrices.back(); }
};

struct MatrixStacks {
  MatrixStack modelview;
  MatrixStack projection;
  MatrixStack texture;
  // Points into this same object, so a copied MatrixStacks would still select a stack of its
  // source. The single static instance is used by reference.
  MatrixStack* current = &modelview;

  MatrixStack* forMode(kmGLEnum mode) {
    switch (mode) {
      case KM_GL_MODELVIEW: return &modelview;
      case KM_GL_PROJECTION: return &projection;
      case KM_GL_TEXTURE: return &texture;
      default: return nullptr;
    }
  }
};

MatrixStacks& stacks() {
  static MatrixStacks instance;
  return instance;
}

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
  if (MatrixStack* stack = stacks().forMode(mode)) {
    stacks().current = stack;
  } else {
    CCLog("kmGLMatrixMode: unknown matrix mode 0x%x", mode);
  }
}

void kmGLPushMatrix() {
  MatrixStack& stack = *stacks().current;
  // Passing a reference to the vector's own last element is allowed: push_back keeps the value
  // intact even when it reallocates.
  stack.matrices.push_back(stack.top());
}

void kmGLPopMatrix() {
  MatrixStack& stack = *stacks().current;
  if (stack.matrices.size() <= 1) {
    // An unbalanced pop would leave no current matrix; keep the last one.
    CCLog("kmGLPopMatrix: stack underflow");
    return;
  }
  stack.matrices.pop_back();
}

void kmGLLoadIdentity() { kmMat4Identity(&stacks().current->top()); }

void kmGLLoadMatrix(const kmMat4* pIn) { stacks().current->top() = *pIn; }

void kmGLMultMatrix(const kmMat4* pIn) {
  kmMat4& top = stacks().current->top();
  // The new matrix goes on the right, so the transform added last acts on a vertex first. Using
  // top as input and output works because kmMat4Multiply builds its result in a local array.
  kmMat4Multiply(&top, &top, pIn);
}

void kmGLTranslatef(float x, float y, float z) {
  kmMat4 m;
  kmGLMultMatrix(kmMat4Translation(&m, x, y, z));
}

void kmGLScalef(float x, float y, float z) {
  kmMat4 m;
  kmGLMultMatrix(kmMat4Scaling(&m, x, y, z));
}

void kmGLRotatef(float angleDegrees, float x, float y, float z) {
  if (x != 0.0f || y != 0.0f || z == 0.0f) {
    CCLog("kmGLRotatef: only rotation about the z axis is supported");
    return;
  }
  kmMat4 m;
  // The length of the axis does not matter, just its sign: 30 degrees about z = -2 becomes a turn
  // of -30 degrees.
  kmGLMultMatrix(kmMat4RotationZ(&m, CC_DEGREES_TO_RADIANS(z > 0 ? angleDegrees : -angleDegrees)));
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut) {
  if (MatrixStack* stack = stacks().forMode(mode)) {
    *pOut = stack->top();
  } else {
    // An unknown mode yields identity, so pOut is filled either way.
    kmMat4Identity(pOut);
  }
}

void kmGLGetModelViewProjection(kmMat4* pOut) {
  kmMat4 modelView;
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  // Projection stands on the left so that a vertex goes through the model-view matrix first.
  kmMat4Multiply(pOut, &projection, &modelView);
}

void kmGLFreeAll() {
  stacks().modelview.reset();
  stacks().projection.reset();
  stacks().texture.reset();
  stacks().current = &stacks().modelview;
}

}  // namespace cocos2d
