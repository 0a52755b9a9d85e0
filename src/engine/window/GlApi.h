#pragma once
// The OpenGL entry points the renderer uses, looked up from the context at
// start-up. Only what OpenGL ES 3.0 and desktop OpenGL 3.3 core share is
// listed, so the same calls run on phones and on the desktop.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace cs::gl {

#define CS_GL_FUNCTIONS(X)                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                             \
    X(PFNGLGETSTRINGIPROC, GetStringi)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                         \
    X(PFNGLGETERRORPROC, GetError)                                               \
    X(PFNGLVIEWPORTPROC, Viewport)                                               \
    X(PFNGLSCISSORPROC, Scissor)                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                           \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                         \
    X(PFNGLCLEARPROC, Clear)                                                     \
    X(PFNGLENABLEPROC, Enable)                                                   \
    X(PFNGLDISABLEPROC, Disable)                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                             \
    X(PFNGLCULLFACEPROC, CullFace)                                               \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                         \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                           \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                           \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                     \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                   \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                 \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                           \
    X(PFNGLFINISHPROC, Finish)                                                   \
    X(PFNGLFLUSHPROC, Flush)                                                     \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary)                               \
    X(PFNGLPROGRAMBINARYPROC, ProgramBinary)

// Entry points a context may lack; each is checked before it is called.
#define CS_GL_OPTIONAL_FUNCTIONS(X) X(PFNGLRELEASESHADERCOMPILERPROC, ReleaseShaderCompiler)

struct Api {
#define CS_GL_MEMBER(type, name) type name = nullptr;
    CS_GL_FUNCTIONS(CS_GL_MEMBER)
    CS_GL_OPTIONAL_FUNCTIONS(CS_GL_MEMBER)
#undef CS_GL_MEMBER
};

// The entry points of the current context.
extern Api api;
// Fills `api` through the window system's lookup; returns the names that
// were missing ("" when all were found).
std::string load(void* (*lookup)(const char* name));

// A driver sets its shader compiler up on the first compile and keeps it
// for the context's life unless told otherwise: on Mesa the GLSL built-in
// functions alone are megabytes of heap. Each compile is noted, and once a
// view's programs are built (and at the end of a frame that compiled) the
// driver is told it may free the compiler until the next one (which sets
// it up again, slower, but programs are mostly built at start or handed
// back from the kept binaries).
void noteShaderCompiled();
// True when it told the driver; false when nothing was compiled since the
// last time, or the context has no such call.
bool releaseShaderCompilerAfterUse();

}  // namespace cs::gl
