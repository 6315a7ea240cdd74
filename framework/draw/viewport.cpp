// The viewport's matrices (the rest of the viewport is the graph editor's).
#include "framework/draw/viewport.h"

int vp_update_matrices(Viewport* viewport) {
    if (!viewport) return 0;
    Rect visible = viewport->model_window;
    if (viewport->scale != VP_SCALE_ONE) {
        Point centre{};
        geom_rect_centre(&centre, &viewport->model_window);
        const float factor = viewport->scale / VP_SCALE_ONE;
        Matrix scale{};
        geom_matrix_scale_about(&scale, &centre, factor, factor);
        geom_matrix_apply_rect(&visible, &viewport->model_window, &scale);
    }
    geom_matrix_rect_to_rect(&viewport->model_to_device, &visible, &viewport->device_rect);
    geom_matrix_rect_to_rect(&viewport->device_to_model, &viewport->device_rect, &visible);
    return 1;
}
