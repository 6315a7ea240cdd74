// Two-dimensional affine transforms (see matrix.h).
#include "framework/draw/matrix.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.1415927;
constexpr double kQuarterTurn = 1.57079635;
constexpr double kThreeQuarterTurn = 4.71238905;

std::array<Matrix, GEOM_MATRIX_STACK_SIZE> g_stack{};
std::int16_t g_stack_count = 0;

Matrix* store(Matrix* out, double a, double b, double c, double d, double tx, double ty) {
    *out = Matrix{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                  static_cast<float>(d), static_cast<float>(tx), static_cast<float>(ty)};
    return out;
}

// The rotation by theta radians about (cx, cy), from the float cosine and sine.
Matrix* rotation(Matrix* out, double cx, double cy, double theta) {
    const double c = static_cast<float>(std::cos(theta));
    const double s = static_cast<float>(std::sin(theta));
    return store(out, c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c);
}

// Direction of a point seen from the centre, in radians.
double angle_of(const Point& centre, const Point& p) {
    if (p.x == centre.x) return p.y < centre.y ? kThreeQuarterTurn : kQuarterTurn;
    const double dx = static_cast<double>(p.x) - centre.x;
    const double dy = static_cast<double>(p.y) - centre.y;
    const double angle = std::atan(dy / dx);
    return p.x < centre.x ? angle + kPi : angle;
}

}  // namespace

Matrix* geom_matrix_set(Matrix* out, float a, float b, float c, float d, float tx, float ty) {
    if (!out) return nullptr;
    *out = Matrix{a, b, c, d, tx, ty};
    return out;
}

Matrix* geom_matrix_identity(Matrix* out) { return geom_matrix_set(out, 1, 0, 0, 1, 0, 0); }

Matrix* geom_matrix_translate(Matrix* out, const Point* from, const Point* to) {
    if (!out || !from || !to) return out;
    return store(out, 1, 0, 0, 1, static_cast<double>(to->x) - from->x, static_cast<double>(to->y) - from->y);
}

Matrix* geom_matrix_rect_to_rect(Matrix* out, const Rect* from, const Rect* to) {
    if (!out || !from || !to) return out;
    const double a = static_cast<float>(static_cast<double>(geom_rect_signed_width(to)) / geom_rect_signed_width(from));
    const double d = static_cast<float>(static_cast<double>(geom_rect_signed_height(to)) / geom_rect_signed_height(from));
    Point cf, ct;
    geom_rect_centre(&cf, from);
    geom_rect_centre(&ct, to);
    return store(out, a, 0, 0, d, ct.x - cf.x * a, ct.y - cf.y * d);
}

Matrix* geom_matrix_scale_about(Matrix* out, const Point* centre, float sx, float sy) {
    if (!out) return nullptr;
    const double cx = centre ? centre->x : 0;
    const double cy = centre ? centre->y : 0;
    return store(out, sx, 0, 0, sy, (1.0 - sx) * cx, (1.0 - sy) * cy);
}

Matrix* geom_matrix_rotate(Matrix* out, const Point* centre, float degrees) {
    if (!out || !centre) return out;
    const double theta = static_cast<float>(degrees * kPi / 180.0);
    return rotation(out, centre->x, centre->y, theta);
}

Matrix* geom_matrix_rotate_towards(Matrix* out, const Point* centre, const Point* from, const Point* to) {
    if (!out || !centre || !from || !to) return out;
    const double theta = angle_of(*centre, *to) - angle_of(*centre, *from);
    return rotation(out, centre->x, centre->y, theta);
}

Matrix* geom_matrix_mirror_y(Matrix* out, int y0) {
    if (!out) return nullptr;
    return store(out, 1, 0, 0, -1, 0, 2.0 * y0);
}

Matrix* geom_matrix_mirror_x(Matrix* out, int x0) {
    if (!out) return nullptr;
    return store(out, -1, 0, 0, 1, 2.0 * x0, 0);
}

Matrix* geom_matrix_copy(Matrix* out, const Matrix* m) {
    if (!out || !m) return out;
    *out = *m;
    return out;
}

Matrix* geom_matrix_multiply(Matrix* out, const Matrix* first, const Matrix* second) {
    if (!out || !first || !second) return out;
    const Matrix f = *first, s = *second;
    return store(out, double{f.a} * s.a + double{f.b} * s.c, double{f.a} * s.b + double{f.b} * s.d,
                 double{f.c} * s.a + double{f.d} * s.c, double{f.c} * s.b + double{f.d} * s.d,
                 double{f.tx} * s.a + double{f.ty} * s.c + s.tx, double{f.tx} * s.b + double{f.ty} * s.d + s.ty);
}

int geom_matrix_add_offset(Matrix* m, float dx, float dy) {
    if (!m) return 0;
    m->tx += dx;
    m->ty += dy;
    return 1;
}

Point* geom_matrix_apply_point(Point* out, const Point* p, const Matrix* m) {
    if (!out || !p || !m) return out;
    const double x = p->x, y = p->y;
    *out = Point{geom_round(m->a * x + m->c * y + m->tx), geom_round(m->b * x + m->d * y + m->ty)};
    return out;
}

Rect* geom_matrix_apply_rect(Rect* out, const Rect* r, const Matrix* m) {
    if (!out || !r || !m) return out;
    const Point p0{r->x0, r->y0}, p1{r->x1, r->y1};
    Point q0, q1;
    geom_matrix_apply_point(&q0, &p0, m);
    geom_matrix_apply_point(&q1, &p1, m);
    *out = Rect{q0.x, q0.y, q1.x, q1.y};
    return out;
}

Point* geom_matrix_apply_vector(Point* out, const Point* v, const Matrix* m) {
    if (!out || !v || !m) return out;
    const double x = v->x, y = v->y;
    *out = Point{geom_round(m->a * x + m->c * y), geom_round(m->b * x + m->d * y)};
    return out;
}

Point* geom_matrix_apply_size(Point* out, const Point* size, const Matrix* m) {
    if (!out || !size || !m) return out;
    Point v;
    geom_matrix_apply_vector(&v, size, m);
    *out = Point{geom_abs(v.x), geom_abs(v.y)};
    return out;
}

int geom_matrix_push(const Matrix* m) {
    if (!m || g_stack_count >= GEOM_MATRIX_STACK_SIZE) return 0;
    g_stack[static_cast<std::size_t>(g_stack_count++)] = *m;
    return 1;
}

int geom_matrix_pop(Matrix* out) {
    if (!out || g_stack_count <= 0) return 0;
    *out = g_stack[static_cast<std::size_t>(--g_stack_count)];
    return 1;
}
