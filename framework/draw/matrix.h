// Two-dimensional affine transforms.
//
// A point (x, y) maps to x' = a·x + c·y + tx, y' = b·x + d·y + ty. The entries are single-precision
// floats; the arithmetic is carried out in double precision, and integer results are rounded half
// away from zero (geom_round).
//
// Constructors answer their output matrix: a null output answers null, and a null input leaves the
// output unchanged and answers it. Application functions leave the output unchanged for a null
// argument and answer their output. A program-wide stack of 9 matrices saves and restores one.
#pragma once

#include "framework/draw/rect.h"

struct Matrix {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;
};

inline constexpr int GEOM_MATRIX_STACK_SIZE = 9;

Matrix* geom_matrix_set(Matrix* out, float a, float b, float c, float d, float tx, float ty);
Matrix* geom_matrix_identity(Matrix* out);
// Translation by to - from.
Matrix* geom_matrix_translate(Matrix* out, const Point* from, const Point* to);
// Maps the rectangle from onto to, centre onto centre; a rectangle reversed on one side only gives
// a flip on that axis.
Matrix* geom_matrix_rect_to_rect(Matrix* out, const Rect* from, const Rect* to);
// Scaling about a point (null: the origin).
Matrix* geom_matrix_scale_about(Matrix* out, const Point* centre, float sx, float sy);
// Counter-clockwise turn about the centre (with y upward) by the angle in degrees.
Matrix* geom_matrix_rotate(Matrix* out, const Point* centre, float degrees);
// The turn about the centre that brings the direction of from onto the direction of to.
Matrix* geom_matrix_rotate_towards(Matrix* out, const Point* centre, const Point* from, const Point* to);
// y' = 2·y0 - y, and x' = 2·x0 - x.
Matrix* geom_matrix_mirror_y(Matrix* out, int y0);
Matrix* geom_matrix_mirror_x(Matrix* out, int x0);
Matrix* geom_matrix_copy(Matrix* out, const Matrix* m);
// The transform that applies first, then second; out may be either of them.
Matrix* geom_matrix_multiply(Matrix* out, const Matrix* first, const Matrix* second);
// tx += dx, ty += dy: 1, or 0 for a null matrix.
int geom_matrix_add_offset(Matrix* m, float dx, float dy);

Point* geom_matrix_apply_point(Point* out, const Point* p, const Matrix* m);
// Both corners mapped; the result is not normalised.
Rect* geom_matrix_apply_rect(Rect* out, const Rect* r, const Matrix* m);
// The linear part only.
Point* geom_matrix_apply_vector(Point* out, const Point* v, const Matrix* m);
// The linear part, as absolute values: a size stays positive through a mirroring.
Point* geom_matrix_apply_size(Point* out, const Point* size, const Matrix* m);

// 1 when copied onto the stack; 0 for null or when 9 matrices are stacked.
int geom_matrix_push(const Matrix* m);
// 1 when the top matrix was copied out and removed; 0 for a null output or an empty stack.
int geom_matrix_pop(Matrix* out);
