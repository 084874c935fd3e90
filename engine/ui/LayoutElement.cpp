/*
 * Registers the layout overrides for reflection, each as a getter and setter pair because the
 * values sit in private members. The property names match the getters, and the rest of the class
 * is defined inline in its header.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/reflect/TypeRegistry.h"

ENGINE_REFLECT(engine::LayoutElement, "engine.LayoutElement") {
    using T = engine::LayoutElement;
    type.Base<engine::Behaviour>();
    type.Property("ignoreLayout", &T::ignoreLayout, &T::SetIgnoreLayout);
    type.Property("minWidth", &T::minWidth, &T::SetMinWidth);
    type.Property("minHeight", &T::minHeight, &T::SetMinHeight);
    type.Property("preferredWidth", &T::preferredWidth, &T::SetPreferredWidth);
    type.Property("preferredHeight", &T::preferredHeight, &T::SetPreferredHeight);
    type.Property("flexibleWidth", &T::flexibleWidth, &T::SetFlexibleWidth);
    type.Property("flexibleHeight", &T::flexibleHeight, &T::SetFlexibleHeight);
    type.Property("layoutPriority", &T::layoutPriority, &T::SetLayoutPriority);
}
