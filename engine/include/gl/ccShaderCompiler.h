#pragma once
// Once it has compiled anything, the GL driver's shader compiler keeps its
// working memory (Mesa: the built-in function library, some 6.5 MiB) for
// as long as the process lives, unless told it is not needed for a while.
namespace cocos2d {

// Every shader compile calls this.
void ccNoteShaderCompiled();
// Tells the driver to free its compiler memory if a shader was compiled
// since the last release; the next compile builds it again (a few
// milliseconds). Needs a current context. True when it was released.
bool ccReleaseShaderCompilerIfUsed();

}  // namespace cocos2d
