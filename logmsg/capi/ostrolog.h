/* The C interface of the Ostrolog message library.
 *
 * A program logs to the console through sessions. The session named "Root"
 * exists from the start and sends to the running console; more sessions are
 * made from connect strings ("name|session type|transport type|parameters").
 * Every function that takes a session accepts NULL for the root session.
 *
 * Every operation of the C++ session is here, under its name in lower case
 * with underscores (SendString: ostrolog_send_string), at the session's default
 * level and, with the suffix _at, at a level given as its value. Operations
 * without a level of their own in C++ have no _at form (errors, warnings,
 * control messages, counter touch and release). What C cannot express:
 * the std::format-style operations (C++ templates checked at compile time;
 * C has the printf-style ostrolog_send_format) and the scoped method (C has
 * no destructors: pair ostrolog_enter_method with ostrolog_leave_method).
 * C++ objects (bitmaps, image lists, published objects, data sets, streams)
 * are plain structures and byte buffers here.
 *
 * Sending functions return 1 when the message was handed to the session's
 * transport (which delivers it on a thread of its own), 0 when it was not:
 * below the session's allow level, filtered, refused, or an error (see
 * ostrolog_last_error). Whether the console took it is known later:
 * ostrolog_flush waits for the transport, and ostrolog_delivered_count and
 * ostrolog_dropped_count say what became of the messages. Nothing here
 * blocks for long, except while a
 * transport's queue is full. Text is UTF-8. All functions are thread-safe,
 * except that a session must not be used while another thread deletes it or
 * loads a configuration.
 *
 * A child process made by fork() logs as the parent does; its messages go
 * through a queue and a send thread of its own. At exit() the messages still
 * queued are delivered before the program ends, for at most the transport's
 * exit time-out (5 s unless set, see ostrolog_set_exit_timeout); what a console
 * that does not answer has not taken by then counts as dropped.
 */
#ifndef OSTROLOG_H
#define OSTROLOG_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ostrolog_session ostrolog_session;

/* The predefined levels. */
#define OSTROLOG_LEVEL_ALL 0u
#define OSTROLOG_LEVEL_TRACE 100u
#define OSTROLOG_LEVEL_DEBUG 200u
#define OSTROLOG_LEVEL_INFORMATION 500u
#define OSTROLOG_LEVEL_WARNING 1000u
#define OSTROLOG_LEVEL_ERROR 5000u
#define OSTROLOG_LEVEL_FATAL 10000u
#define OSTROLOG_LEVEL_OFF 4294967295u

/* Message types, as in ostrolog_send_custom and ostrolog_message. */
#define OSTROLOG_TYPE_CONTROL 0
#define OSTROLOG_TYPE_DATA 1
#define OSTROLOG_TYPE_FLOW 2
#define OSTROLOG_TYPE_WATCH 3

/* ---- Plain structures for the C++ objects */

/* Right and bottom are exclusive. */
typedef struct ostrolog_rect {
  int32_t left, top, right, bottom;
} ostrolog_rect;

/* width * height pixels, rows top to bottom, each 0x00BBGGRR. */
typedef struct ostrolog_bitmap {
  int32_t width, height;
  const uint32_t* pixels;
} ostrolog_bitmap;

/* Images are cut or padded (black) to the list's size. */
typedef struct ostrolog_image_list {
  int32_t width, height;
  uint32_t blend_color, background_color; /* 0x1FFFFFFF: none */
  uint8_t image_type;                     /* 0 image, 1 mask */
  int masked, shared;
  const ostrolog_bitmap* images;
  int32_t count;
} ostrolog_image_list;

/* An enumeration type, or the element type of a set. */
typedef struct ostrolog_enum_type {
  const char* name;
  const char* const* identifiers; /* in ordinal order */
  size_t count;
} ostrolog_enum_type;

/* Property kinds of ostrolog_property. */
#define OSTROLOG_PROPERTY_INTEGER 0
#define OSTROLOG_PROPERTY_INT64 1
#define OSTROLOG_PROPERTY_CHAR 2
#define OSTROLOG_PROPERTY_ENUMERATION 3
#define OSTROLOG_PROPERTY_SET 4
#define OSTROLOG_PROPERTY_FLOAT 5
#define OSTROLOG_PROPERTY_STRING 6
#define OSTROLOG_PROPERTY_OBJECT 7
#define OSTROLOG_PROPERTY_OTHER 8

typedef struct ostrolog_object ostrolog_object;

/* One property with its value; zero-initialise and fill what the kind uses. */
typedef struct ostrolog_property {
  const char* name;
  int kind;
  int64_t ordinal;                /* integer, int64, char, enumeration, set */
  double number;                  /* float */
  const char* text;               /* string */
  const ostrolog_object* object;  /* object (may be NULL) */
  const ostrolog_enum_type* type; /* enumeration and set */
  int has_default;                /* ordinal kinds: a value equal to */
  int64_t default_value;          /* the default is not written */
  int not_stored, read_only;      /* such properties are not written */
} ostrolog_property;

/* A published object; a component also has a name and owned components. */
struct ostrolog_object {
  const char* class_name;
  const char* component_name;
  const ostrolog_property* properties;
  size_t property_count;
  const ostrolog_object* const* components;
  size_t component_count;
};

/* A field of a data set; NULL display name: the name; NULL kind: "fkData". */
typedef struct ostrolog_field {
  const char* name;
  const char* display_name;
  const char* kind_name;
  const char* type_name; /* e.g. "ftInteger" */
  int32_t data_size;
  int required;
} ostrolog_field;

/* A table: row_count rows of field_count texts each, row after row. */
typedef struct ostrolog_data_set {
  const ostrolog_field* fields;
  int32_t field_count;
  const char* const* cells;
  int64_t row_count;
  const char* filter_text;
  int filtered, unidirectional;
} ostrolog_data_set;

/* A message as a filter sees it; valid during the call only. */
typedef struct ostrolog_message {
  int type;
  uint32_t level;
  const char* subtype; /* "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" */
  const char* title;
  const void* data;
  size_t size;
  uint32_t color;
} ostrolog_message;

/* Return non-zero to drop the message. */
typedef int (*ostrolog_filter)(void* user_data, const ostrolog_message* message);

/* ---- Sessions */

/* The root session, or NULL while the library shuts down at exit. */
ostrolog_session* ostrolog_root(void);
/* The first session of that name, or NULL. */
ostrolog_session* ostrolog_get_session(const char* name);
/* A new session from a connect string, or NULL (ostrolog_last_error says why). */
ostrolog_session* ostrolog_add_session(const char* connect_string);
/* Frees the first session of that name; its queued messages are delivered first. */
void ostrolog_delete_session(const char* name);
/* 1 when written/loaded, 0 otherwise. Loading replaces every session. */
int ostrolog_save_config(const char* file_name);
int ostrolog_load_config(const char* file_name);

/* The calling thread's last error text ("" when none); valid until the next call. */
const char* ostrolog_last_error(void);

/* Session settings. Levels are level values, as the constants above; they
 * may be changed from any thread at any time. */
void ostrolog_set_default_level(ostrolog_session* session, uint32_t level);
void ostrolog_set_allow_level(ostrolog_session* session, uint32_t level);
uint32_t ostrolog_get_default_level(ostrolog_session* session);
uint32_t ostrolog_get_allow_level(ostrolog_session* session);
/* The colour (0x00BBGGRR) of the next message built. */
void ostrolog_set_color(ostrolog_session* session, uint32_t color);
/* Asks the filter about each message (NULL: no filter). Set it before other
 * threads use the session; the filter runs on the thread that logs. */
void ostrolog_set_filter(ostrolog_session* session, ostrolog_filter filter, void* user_data);

/* ---- Delivery */

/* Waits until every message the session's transport took before the call has
 * been delivered or dropped; timeout_ms 0 waits as long as it takes. 1 when
 * that happened, 0 on time-out. */
int ostrolog_flush(ostrolog_session* session, uint32_t timeout_ms);
/* How many messages the session's transport has delivered so far (the
 * console answered TRUE, or the file was written), and how many it dropped
 * (no console, the console answered FALSE or not at all, a write failed,
 * given up at exit). A transport that several sessions share counts for all
 * of them. */
uint64_t ostrolog_delivered_count(ostrolog_session* session);
uint64_t ostrolog_dropped_count(ostrolog_session* session);
/* The time the transport gets at exit() to deliver what it holds, in
 * milliseconds (the "ExitTimeout" parameter; default 5000; 0: none). */
void ostrolog_set_exit_timeout(ostrolog_session* session, uint32_t timeout_ms);
uint32_t ostrolog_get_exit_timeout(ostrolog_session* session);

/* ---- Operations without a level of their own */

int ostrolog_touch_counter(ostrolog_session* session, const char* name);
int ostrolog_release_counter(ostrolog_session* session, const char* name);
int ostrolog_send_separator(ostrolog_session* session);
int ostrolog_clear_log(ostrolog_session* session);
int ostrolog_clear_watch(ostrolog_session* session);
int ostrolog_clear_call_stack(ostrolog_session* session);
/* Fixed levels: Warning, Error, Fatal; an exception is sent at Error with its
 * class name as the title's name. */
int ostrolog_send_warning(ostrolog_session* session, const char* text);
int ostrolog_send_error(ostrolog_session* session, const char* text);
int ostrolog_send_fatal(ostrolog_session* session, const char* text);
int ostrolog_send_exception(ostrolog_session* session, const char* class_name, const char* message);

/* ---- printf-style text (the _v forms take a va_list) */

#if defined(__GNUC__)
#define OSTROLOG_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define OSTROLOG_PRINTF(f, a)
#endif
int ostrolog_send_format(ostrolog_session* session, const char* name, const char* format, ...)
    OSTROLOG_PRINTF(3, 4);
int ostrolog_watch_format(ostrolog_session* session, const char* name, const char* format, ...)
    OSTROLOG_PRINTF(3, 4);
int ostrolog_send_format_at(ostrolog_session* session, uint32_t level, const char* name,
                            const char* format, ...) OSTROLOG_PRINTF(4, 5);
int ostrolog_watch_format_at(ostrolog_session* session, uint32_t level, const char* name,
                             const char* format, ...) OSTROLOG_PRINTF(4, 5);
int ostrolog_send_vformat(ostrolog_session* session, uint32_t level, const char* name,
                          const char* format, va_list args) OSTROLOG_PRINTF(4, 0);
int ostrolog_watch_vformat(ostrolog_session* session, uint32_t level, const char* name,
                           const char* format, va_list args) OSTROLOG_PRINTF(4, 0);

/* ---- Operations at the default level, and at a given level (_at) */

/* ---- Flow */

int ostrolog_enter_method(ostrolog_session* session, const char* name);
int ostrolog_enter_method_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_leave_method(ostrolog_session* session, const char* name);
int ostrolog_leave_method_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_enter_process(ostrolog_session* session, const char* name);
int ostrolog_enter_process_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_leave_process(ostrolog_session* session, const char* name);
int ostrolog_leave_process_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_enter_thread(ostrolog_session* session, const char* name);
int ostrolog_enter_thread_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_leave_thread(ostrolog_session* session, const char* name);
int ostrolog_leave_thread_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_time_mark(ostrolog_session* session, const char* name);
int ostrolog_time_mark_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_create_counter(ostrolog_session* session, const char* name);
int ostrolog_create_counter_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_delete_counter(ostrolog_session* session, const char* name);
int ostrolog_delete_counter_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_inc_counter(ostrolog_session* session, const char* name, int32_t delta);
int ostrolog_inc_counter_at(ostrolog_session* session, uint32_t level, const char* name,
                            int32_t delta);
int ostrolog_dec_counter(ostrolog_session* session, const char* name, int32_t delta);
int ostrolog_dec_counter_at(ostrolog_session* session, uint32_t level, const char* name,
                            int32_t delta);

/* ---- Values (the watch_ forms send watch messages) */

int ostrolog_send_string(ostrolog_session* session, const char* name, const char* value);
int ostrolog_send_string_at(ostrolog_session* session, uint32_t level, const char* name,
                            const char* value);
int ostrolog_watch_string(ostrolog_session* session, const char* name, const char* value);
int ostrolog_watch_string_at(ostrolog_session* session, uint32_t level, const char* name,
                             const char* value);
int ostrolog_send_integer(ostrolog_session* session, const char* name, int32_t value);
int ostrolog_send_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                             int32_t value);
int ostrolog_watch_integer(ostrolog_session* session, const char* name, int32_t value);
int ostrolog_watch_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                              int32_t value);
int ostrolog_send_float(ostrolog_session* session, const char* name, double value);
int ostrolog_send_float_at(ostrolog_session* session, uint32_t level, const char* name,
                           double value);
int ostrolog_watch_float(ostrolog_session* session, const char* name, double value);
int ostrolog_watch_float_at(ostrolog_session* session, uint32_t level, const char* name,
                            double value);
/* Money with four decimals: 1.5 is 15000. */
int ostrolog_send_currency(ostrolog_session* session, const char* name, int64_t ten_thousandths);
int ostrolog_send_currency_at(ostrolog_session* session, uint32_t level, const char* name,
                              int64_t ten_thousandths);
int ostrolog_watch_currency(ostrolog_session* session, const char* name, int64_t ten_thousandths);
int ostrolog_watch_currency_at(ostrolog_session* session, uint32_t level, const char* name,
                               int64_t ten_thousandths);
/* Day counts: days since 30 December 1899, the fraction the local time of day. */
int ostrolog_send_date(ostrolog_session* session, const char* name, double day_count);
int ostrolog_send_date_at(ostrolog_session* session, uint32_t level, const char* name,
                          double day_count);
int ostrolog_watch_date(ostrolog_session* session, const char* name, double day_count);
int ostrolog_watch_date_at(ostrolog_session* session, uint32_t level, const char* name,
                           double day_count);
int ostrolog_send_time(ostrolog_session* session, const char* name, double day_count);
int ostrolog_send_time_at(ostrolog_session* session, uint32_t level, const char* name,
                          double day_count);
int ostrolog_watch_time(ostrolog_session* session, const char* name, double day_count);
int ostrolog_watch_time_at(ostrolog_session* session, uint32_t level, const char* name,
                           double day_count);
int ostrolog_send_date_time(ostrolog_session* session, const char* name, double day_count);
int ostrolog_send_date_time_at(ostrolog_session* session, uint32_t level, const char* name,
                               double day_count);
int ostrolog_watch_date_time(ostrolog_session* session, const char* name, double day_count);
int ostrolog_watch_date_time_at(ostrolog_session* session, uint32_t level, const char* name,
                                double day_count);
int ostrolog_send_boolean(ostrolog_session* session, const char* name, int value);
int ostrolog_send_boolean_at(ostrolog_session* session, uint32_t level, const char* name,
                             int value);
int ostrolog_watch_boolean(ostrolog_session* session, const char* name, int value);
int ostrolog_watch_boolean_at(ostrolog_session* session, uint32_t level, const char* name,
                              int value);
/* The identifier of the value (the decimal value when out of range). */
int ostrolog_send_enum(ostrolog_session* session, const char* name, const ostrolog_enum_type* type,
                       int64_t value);
int ostrolog_send_enum_at(ostrolog_session* session, uint32_t level, const char* name,
                          const ostrolog_enum_type* type, int64_t value);
/* Bit n of members stands for the n-th identifier: "[a, c]". */
int ostrolog_send_set(ostrolog_session* session, const char* name,
                      const ostrolog_enum_type* element_type, uint64_t members);
int ostrolog_send_set_at(ostrolog_session* session, uint32_t level, const char* name,
                         const ostrolog_enum_type* element_type, uint64_t members);
int ostrolog_send_pointer(ostrolog_session* session, const char* name, const void* value);
int ostrolog_send_pointer_at(ostrolog_session* session, uint32_t level, const char* name,
                             const void* value);
int ostrolog_send_point(ostrolog_session* session, const char* name, int32_t x, int32_t y);
int ostrolog_send_point_at(ostrolog_session* session, uint32_t level, const char* name, int32_t x,
                           int32_t y);
int ostrolog_send_rect(ostrolog_session* session, const char* name, ostrolog_rect rect);
int ostrolog_send_rect_at(ostrolog_session* session, uint32_t level, const char* name,
                          ostrolog_rect rect);
int ostrolog_send_hresult(ostrolog_session* session, const char* name, uint32_t hresult);
int ostrolog_send_hresult_at(ostrolog_session* session, uint32_t level, const char* name,
                             uint32_t hresult);
/* The C library's text for the error code (errno values). */
int ostrolog_send_os_error(ostrolog_session* session, const char* name, int code);
int ostrolog_send_os_error_at(ostrolog_session* session, uint32_t level, const char* name,
                              int code);
/* The same for errno as it is when the function is called. */
int ostrolog_send_last_os_error(ostrolog_session* session, const char* name);
int ostrolog_send_last_os_error_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_send_comment(ostrolog_session* session, const char* text);
int ostrolog_send_comment_at(ostrolog_session* session, uint32_t level, const char* text);
int ostrolog_send_window_message(ostrolog_session* session, uint32_t message, int64_t wparam,
                                 int64_t lparam);
int ostrolog_send_window_message_at(ostrolog_session* session, uint32_t level, uint32_t message,
                                    int64_t wparam, int64_t lparam);
/* Title "Assined(name)=True" or "=False". */
int ostrolog_send_assigned(ostrolog_session* session, const char* name, const void* pointer);
int ostrolog_send_assigned_at(ostrolog_session* session, uint32_t level, const char* name,
                              const void* pointer);
/* The property's value through the operation of its kind; 0 when there is no such property. */
int ostrolog_send_property(ostrolog_session* session, const char* name,
                           const ostrolog_object* object, const char* property);
int ostrolog_send_property_at(ostrolog_session* session, uint32_t level, const char* name,
                              const ostrolog_object* object, const char* property);
/* The _if_ forms send only when the condition is not 0; the _if_then_ forms send the first value
 * when it is not 0, else the second. */
int ostrolog_send_if_string(ostrolog_session* session, const char* name, int condition,
                            const char* value);
int ostrolog_send_if_string_at(ostrolog_session* session, uint32_t level, const char* name,
                               int condition, const char* value);
int ostrolog_send_if_integer(ostrolog_session* session, const char* name, int condition,
                             int32_t value);
int ostrolog_send_if_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                                int condition, int32_t value);
int ostrolog_send_if_float(ostrolog_session* session, const char* name, int condition,
                           double value);
int ostrolog_send_if_float_at(ostrolog_session* session, uint32_t level, const char* name,
                              int condition, double value);
int ostrolog_send_if_boolean(ostrolog_session* session, const char* name, int condition, int value);
int ostrolog_send_if_boolean_at(ostrolog_session* session, uint32_t level, const char* name,
                                int condition, int value);
int ostrolog_send_if_object(ostrolog_session* session, const char* name, int condition,
                            const ostrolog_object* value);
int ostrolog_send_if_object_at(ostrolog_session* session, uint32_t level, const char* name,
                               int condition, const ostrolog_object* value);
int ostrolog_send_if_then_string(ostrolog_session* session, const char* name, int condition,
                                 const char* if_true, const char* if_false);
int ostrolog_send_if_then_string_at(ostrolog_session* session, uint32_t level, const char* name,
                                    int condition, const char* if_true, const char* if_false);
int ostrolog_send_if_then_integer(ostrolog_session* session, const char* name, int condition,
                                  int32_t if_true, int32_t if_false);
int ostrolog_send_if_then_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                                     int condition, int32_t if_true, int32_t if_false);
int ostrolog_send_if_then_float(ostrolog_session* session, const char* name, int condition,
                                double if_true, double if_false);
int ostrolog_send_if_then_float_at(ostrolog_session* session, uint32_t level, const char* name,
                                   int condition, double if_true, double if_false);
int ostrolog_send_if_then_boolean(ostrolog_session* session, const char* name, int condition,
                                  int if_true, int if_false);
int ostrolog_send_if_then_boolean_at(ostrolog_session* session, uint32_t level, const char* name,
                                     int condition, int if_true, int if_false);
int ostrolog_send_if_then_object(ostrolog_session* session, const char* name, int condition,
                                 const ostrolog_object* if_true, const ostrolog_object* if_false);
int ostrolog_send_if_then_object_at(ostrolog_session* session, uint32_t level, const char* name,
                                    int condition, const ostrolog_object* if_true,
                                    const ostrolog_object* if_false);

/* ---- Data (the payload travels with the message; the _data forms take a file's or stream's bytes
 * as they are) */

int ostrolog_send_binary(ostrolog_session* session, const char* name, const void* data,
                         size_t size);
int ostrolog_send_binary_at(ostrolog_session* session, uint32_t level, const char* name,
                            const void* data, size_t size);
/* Sent as a Windows BMP file. */
int ostrolog_send_bitmap(ostrolog_session* session, const char* name,
                         const ostrolog_bitmap* bitmap);
int ostrolog_send_bitmap_at(ostrolog_session* session, uint32_t level, const char* name,
                            const ostrolog_bitmap* bitmap);
/* Files are read whole; 0 with an error text when one cannot be read. */
int ostrolog_send_bitmap_file(ostrolog_session* session, const char* name, const char* file_name);
int ostrolog_send_bitmap_file_at(ostrolog_session* session, uint32_t level, const char* name,
                                 const char* file_name);
int ostrolog_send_bitmap_data(ostrolog_session* session, const char* name, const void* data,
                              size_t size);
int ostrolog_send_bitmap_data_at(ostrolog_session* session, uint32_t level, const char* name,
                                 const void* data, size_t size);
/* Sent as an ICO file; at most 256 pixels a side. */
int ostrolog_send_icon(ostrolog_session* session, const char* name, const ostrolog_bitmap* icon);
int ostrolog_send_icon_at(ostrolog_session* session, uint32_t level, const char* name,
                          const ostrolog_bitmap* icon);
int ostrolog_send_icon_file(ostrolog_session* session, const char* name, const char* file_name);
int ostrolog_send_icon_file_at(ostrolog_session* session, uint32_t level, const char* name,
                               const char* file_name);
int ostrolog_send_icon_data(ostrolog_session* session, const char* name, const void* data,
                            size_t size);
int ostrolog_send_icon_data_at(ostrolog_session* session, uint32_t level, const char* name,
                               const void* data, size_t size);
/* A metafile in its file form (also what the stream form sends). */
int ostrolog_send_metafile(ostrolog_session* session, const char* name, const void* data,
                           size_t size);
int ostrolog_send_metafile_at(ostrolog_session* session, uint32_t level, const char* name,
                              const void* data, size_t size);
int ostrolog_send_metafile_file(ostrolog_session* session, const char* name, const char* file_name);
int ostrolog_send_metafile_file_at(ostrolog_session* session, uint32_t level, const char* name,
                                   const char* file_name);
/* The rectangle of the surface, as a bitmap (send_hdc: the same). */
int ostrolog_send_canvas(ostrolog_session* session, const char* name, const ostrolog_bitmap* canvas,
                         ostrolog_rect rect);
int ostrolog_send_canvas_at(ostrolog_session* session, uint32_t level, const char* name,
                            const ostrolog_bitmap* canvas, ostrolog_rect rect);
int ostrolog_send_hdc(ostrolog_session* session, const char* name, const ostrolog_bitmap* surface,
                      ostrolog_rect rect);
int ostrolog_send_hdc_at(ostrolog_session* session, uint32_t level, const char* name,
                         const ostrolog_bitmap* surface, ostrolog_rect rect);
/* From the X server: the window (an XID) or, for 0, the whole screen. */
int ostrolog_send_screenshot(ostrolog_session* session, const char* name, uint64_t window);
int ostrolog_send_screenshot_at(ostrolog_session* session, uint32_t level, const char* name,
                                uint64_t window);
int ostrolog_send_desktop_screenshot(ostrolog_session* session);
int ostrolog_send_desktop_screenshot_at(ostrolog_session* session, uint32_t level);
int ostrolog_send_html(ostrolog_session* session, const char* name, const char* html);
int ostrolog_send_html_at(ostrolog_session* session, uint32_t level, const char* name,
                          const char* html);
int ostrolog_send_html_file(ostrolog_session* session, const char* name, const char* file_name);
int ostrolog_send_html_file_at(ostrolog_session* session, uint32_t level, const char* name,
                               const char* file_name);
int ostrolog_send_html_data(ostrolog_session* session, const char* name, const void* data,
                            size_t size);
int ostrolog_send_html_data_at(ostrolog_session* session, uint32_t level, const char* name,
                               const void* data, size_t size);
int ostrolog_send_source_code(ostrolog_session* session, const char* name, const char* source,
                              const char* scheme);
int ostrolog_send_source_code_at(ostrolog_session* session, uint32_t level, const char* name,
                                 const char* source, const char* scheme);
int ostrolog_send_source_code_file(ostrolog_session* session, const char* name,
                                   const char* file_name, const char* scheme);
int ostrolog_send_source_code_file_at(ostrolog_session* session, uint32_t level, const char* name,
                                      const char* file_name, const char* scheme);
int ostrolog_send_source_code_data(ostrolog_session* session, const char* name, const void* data,
                                   size_t size, const char* scheme);
int ostrolog_send_source_code_data_at(ostrolog_session* session, uint32_t level, const char* name,
                                      const void* data, size_t size, const char* scheme);
int ostrolog_send_sql(ostrolog_session* session, const char* name, const char* sql);
int ostrolog_send_sql_at(ostrolog_session* session, uint32_t level, const char* name,
                         const char* sql);
int ostrolog_send_string_list(ostrolog_session* session, const char* name, const char* const* lines,
                              size_t count);
int ostrolog_send_string_list_at(ostrolog_session* session, uint32_t level, const char* name,
                                 const char* const* lines, size_t count);
int ostrolog_send_component_as_text(ostrolog_session* session, const char* name,
                                    const ostrolog_object* component);
int ostrolog_send_component_as_text_at(ostrolog_session* session, uint32_t level, const char* name,
                                       const ostrolog_object* component);
/* Images from_index to to_index (INT32_MAX: the last); nothing for NULL. */
int ostrolog_send_image_list(ostrolog_session* session, const char* name,
                             const ostrolog_image_list* list, int32_t from_index, int32_t to_index);
int ostrolog_send_image_list_at(ostrolog_session* session, uint32_t level, const char* name,
                                const ostrolog_image_list* list, int32_t from_index,
                                int32_t to_index);
/* An ini text of the object's properties; nothing for NULL. */
int ostrolog_send_object(ostrolog_session* session, const char* name,
                         const ostrolog_object* object);
int ostrolog_send_object_at(ostrolog_session* session, uint32_t level, const char* name,
                            const ostrolog_object* object);
int ostrolog_send_heap_status(ostrolog_session* session, const char* name);
int ostrolog_send_heap_status_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_send_window_info(ostrolog_session* session, const char* name, uint64_t window);
int ostrolog_send_window_info_at(ostrolog_session* session, uint32_t level, const char* name,
                                 uint64_t window);
int ostrolog_send_system_information(ostrolog_session* session);
int ostrolog_send_system_information_at(ostrolog_session* session, uint32_t level);

/* ---- Data sets: only on sessions of type zrk_db_session (others give 0 and an error text) */

int ostrolog_send_data_set(ostrolog_session* session, const char* name,
                           const ostrolog_data_set* data_set);
int ostrolog_send_data_set_at(ostrolog_session* session, uint32_t level, const char* name,
                              const ostrolog_data_set* data_set);
int ostrolog_send_data_set_structure(ostrolog_session* session, const char* name,
                                     const ostrolog_data_set* data_set);
int ostrolog_send_data_set_structure_at(ostrolog_session* session, uint32_t level, const char* name,
                                        const ostrolog_data_set* data_set);

/* ---- Any message: type as OSTROLOG_TYPE_...; subtype in the registry form
 * "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (NULL: the string subtype); data
 * may be NULL. */
int ostrolog_send_custom(ostrolog_session* session, uint32_t level, const char* name,
                         const char* value, int type, const char* subtype, const void* data,
                         size_t size);

#ifdef __cplusplus
}
#endif

#endif /* OSTROLOG_H */
