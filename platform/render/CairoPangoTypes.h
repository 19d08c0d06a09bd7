#pragma once
// The cairo and pango types that headers of render/ and backend/ name, declared as the two
// libraries declare them, so that a header can hold a pointer to one without pulling in cairo.h
// or pango.h. A source that calls the libraries includes their own headers beside this one; the
// two declarations are the same and agree.

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;
typedef struct _cairo_surface cairo_surface_t;

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;
