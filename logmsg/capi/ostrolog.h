/* The C interface of the Ostrolog message library.
 *
 * A program logs to the console through sessions. The session named "Root"
 * exists from the start and sends to the running console; more sessions are
 * made from connect strings ("name|session type|transport type|parameters").
 * Every function that takes a session accepts NULL for the root session.
 *
 * Sending functions return 1 when the message was handed to the session's
 * transport (which delivers it on a thread of its own), 0 when it was not:
 * below the session's allow level, refused, or an error (see
 * ostrolog_last_error). Whether the console took it is known later:
 * ostrolog_flush waits for the transport, and ostrolog_delivered_count and
 * ostrolog_dropped_count say what became of the messages. Nothing here blocks for long, except while a
 * transport's queue is full. Text is UTF-8. All functions are thread-safe,
 * except that a session must not be used while another thread deletes it or
 * loads a configuration.
 *
 * Messages still queued at exit() are delivered before the program ends.
 */
#ifndef OSTROLOG_H
#define OSTROLOG_H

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

/* Session settings. Levels are level values, as the constants above. */
void ostrolog_set_default_level(ostrolog_session* session, uint32_t level);
void ostrolog_set_allow_level(ostrolog_session* session, uint32_t level);
/* The colour (0x00BBGGRR) of the next message built. */
void ostrolog_set_color(ostrolog_session* session, uint32_t color);

/* ---- Messages at the session's default level */

int ostrolog_send_string(ostrolog_session* session, const char* name, const char* value);
int ostrolog_watch_string(ostrolog_session* session, const char* name, const char* value);
int ostrolog_send_format(ostrolog_session* session, const char* name, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int ostrolog_send_integer(ostrolog_session* session, const char* name, int32_t value);
int ostrolog_watch_integer(ostrolog_session* session, const char* name, int32_t value);
int ostrolog_send_float(ostrolog_session* session, const char* name, double value);
int ostrolog_watch_float(ostrolog_session* session, const char* name, double value);
int ostrolog_send_boolean(ostrolog_session* session, const char* name, int value);
int ostrolog_watch_boolean(ostrolog_session* session, const char* name, int value);
/* Day count: days since 30 December 1899, the fraction the local time of day. */
int ostrolog_send_date_time(ostrolog_session* session, const char* name, double day_count);
int ostrolog_send_comment(ostrolog_session* session, const char* text);
int ostrolog_send_binary(ostrolog_session* session, const char* name, const void* data,
                         size_t size);
/* The C library's text for the error code (errno values). */
int ostrolog_send_os_error(ostrolog_session* session, const char* name, int code);
int ostrolog_send_heap_status(ostrolog_session* session, const char* name);
int ostrolog_send_system_information(ostrolog_session* session);

int ostrolog_enter_method(ostrolog_session* session, const char* name);
int ostrolog_leave_method(ostrolog_session* session, const char* name);
int ostrolog_time_mark(ostrolog_session* session, const char* name);
int ostrolog_inc_counter(ostrolog_session* session, const char* name, int32_t delta);
int ostrolog_dec_counter(ostrolog_session* session, const char* name, int32_t delta);

int ostrolog_send_separator(ostrolog_session* session);
int ostrolog_clear_log(ostrolog_session* session);
int ostrolog_clear_watch(ostrolog_session* session);
int ostrolog_clear_call_stack(ostrolog_session* session);

/* Fixed levels: Warning, Error and Fatal. */
int ostrolog_send_warning(ostrolog_session* session, const char* text);
int ostrolog_send_error(ostrolog_session* session, const char* text);
int ostrolog_send_fatal(ostrolog_session* session, const char* text);

/* ---- At a given level */

int ostrolog_send_string_at(ostrolog_session* session, uint32_t level, const char* name,
                            const char* value);
int ostrolog_send_integer_at(ostrolog_session* session, uint32_t level, const char* name,
                             int32_t value);
int ostrolog_enter_method_at(ostrolog_session* session, uint32_t level, const char* name);
int ostrolog_leave_method_at(ostrolog_session* session, uint32_t level, const char* name);

/* Any message: type 0 control, 1 data, 2 flow, 3 watch; subtype in the
 * registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (NULL: the string
 * subtype); data may be NULL. */
int ostrolog_send_custom(ostrolog_session* session, uint32_t level, const char* name,
                         const char* value, int type, const char* subtype, const void* data,
                         size_t size);

/* ---- Delivery */

/* Waits until every message the session's transport took before the call has
 * been delivered or dropped, at most timeout_ms milliseconds (0: as long as
 * that takes). 1 when that happened in time, 0 on time-out or error. */
int ostrolog_flush(ostrolog_session* session, uint32_t timeout_ms);
/* How many messages the session's transport has delivered so far (the
 * console answered TRUE, or the file was written), and how many it dropped
 * (no console, the console answered FALSE or not at all, a write failed). A
 * transport that several sessions share counts for all of them. */
uint64_t ostrolog_delivered_count(ostrolog_session* session);
uint64_t ostrolog_dropped_count(ostrolog_session* session);

#ifdef __cplusplus
}
#endif

#endif /* OSTROLOG_H */
