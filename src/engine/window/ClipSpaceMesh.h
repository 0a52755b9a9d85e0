#pragma once
// Triangles given straight in clip space (x, y pairs), for passes that cover
// the screen: the sky and the stretch of the reduced-size view.
#include <vector>

#include "engine/window/GlObjects.h"

namespace cs {

class ClipSpaceMesh {
public:
    ClipSpaceMesh() = default;
    explicit ClipSpaceMesh(const std::vector<float>& corners)
        : vao_(gl::VertexArray::create()), buffer_(gl::Buffer::create()), vertices_(static_cast<GLsizei>(corners.size() / 2)) {
        gl::api.BindVertexArray(vao_.id());
        gl::api.BindBuffer(GL_ARRAY_BUFFER, buffer_.id());
        gl::api.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STATIC_DRAW);
        gl::api.EnableVertexAttribArray(0);
        gl::api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl::api.BindVertexArray(0);
    }
    // One triangle larger than the screen, which it covers exactly once.
    static ClipSpaceMesh fullScreen() { return ClipSpaceMesh({-1, -1, 3, -1, -1, 3}); }

    void draw() const {
        gl::api.BindVertexArray(vao_.id());
        gl::api.DrawArrays(GL_TRIANGLES, 0, vertices_);
        gl::api.BindVertexArray(0);
    }

private:
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    GLsizei vertices_ = 0;
};

}  // namespace cs
