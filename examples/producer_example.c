/* Logging from C: the root session needs no setup; a second session writes
 * the same messages to a file with the pattern layout. */
#include <errno.h>
#include <stdio.h>

#include "ostrolog.h"

static int parse_port(const char* text) {
  int port = 0;
  ostrolog_enter_method(NULL, "parse_port");
  if (sscanf(text, "%d", &port) != 1) {
    ostrolog_send_warning(NULL, "not a number");
    port = -1;
  }
  ostrolog_send_integer(NULL, "port", port);
  ostrolog_leave_method(NULL, "parse_port");
  return port;
}

int main(void) {
  ostrolog_session* file;
  int i;

  ostrolog_send_separator(NULL);
  ostrolog_send_string(NULL, "program", "producer_example.c");
  ostrolog_set_color(NULL, 0x00C0FFu);
  ostrolog_send_format(NULL, "greeting", "hello %s, %d", "console", 42);
  parse_port("8080");
  parse_port("eighty");
  for (i = 0; i < 3; ++i) ostrolog_inc_counter(NULL, "loops", 1);
  ostrolog_watch_float(NULL, "ratio", 0.75);
  errno = ENOENT;
  ostrolog_send_os_error(NULL, "open", errno);
  ostrolog_send_string_at(NULL, OSTROLOG_LEVEL_TRACE, "detail", "only when tracing");

  file = ostrolog_add_session(
      "Trace|zrk_general_session|zrk_file_log|Layout=zrk_patterned_layout;"
      "Pattern=%datetime [%level] %title;FileName=producer_example_c.log");
  if (!file) {
    fprintf(stderr, "add_session: %s\n", ostrolog_last_error());
    return 1;
  }
  ostrolog_send_string(file, "to", "file");
  ostrolog_send_error(file, "written to the file too");
  /* Wait until the file has them, then see what became of them. */
  if (ostrolog_flush(file, 5000))
    printf("file: %llu delivered, %llu dropped\n",
           (unsigned long long)ostrolog_delivered_count(file),
           (unsigned long long)ostrolog_dropped_count(file));

  if (ostrolog_add_session("broken connect string") != NULL) return 1;
  printf("expected error: %s\n", ostrolog_last_error());
  ostrolog_delete_session("Trace");
  return 0;
}
