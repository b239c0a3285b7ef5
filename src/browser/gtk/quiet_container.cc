#include "browser/gtk/quiet_container.h"

namespace ts::browser {

void quietContainer(WebKitWebView* view) {
    // The toolkit skips the focus report of an object in this role, and only
    // that; the document below keeps its place in the tree.
    atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(view)), ATK_ROLE_REDUNDANT_OBJECT);
}

}  // namespace ts::browser
