#include "shell/spoken_notice.h"

#include <atk/atk.h>

namespace ts::shell {

SpokenNotice::SpokenNotice(GtkOverlay* overlay) : label_(gtk_label_new("")) {
    // Drawn nowhere and never in the way of the pointer or the focus.
    gtk_widget_set_opacity(label_, 0.0);
    gtk_widget_set_can_focus(label_, FALSE);
    gtk_widget_set_size_request(label_, 1, 1);
    gtk_widget_set_halign(label_, GTK_ALIGN_START);
    gtk_widget_set_valign(label_, GTK_ALIGN_START);
    gtk_widget_set_no_show_all(label_, TRUE);
    gtk_overlay_add_overlay(overlay, label_);
    gtk_overlay_set_overlay_pass_through(overlay, label_, TRUE);
    atk_object_set_role(gtk_widget_get_accessible(label_), ATK_ROLE_NOTIFICATION);
}

void SpokenNotice::say(const std::string& text) {
    // The reader presents a notification when it becomes shown.
    gtk_widget_hide(label_);
    if (text.empty()) return;
    gtk_label_set_text(GTK_LABEL(label_), text.c_str());
    atk_object_set_name(gtk_widget_get_accessible(label_), text.c_str());
    gtk_widget_show(label_);
}

}  // namespace ts::shell
