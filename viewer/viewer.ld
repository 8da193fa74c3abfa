/* One 64 KB segment: the program segment prefix at 0, the image at 100h.
   The image is the entry jump and settings block, then code, texts and the
   state block; the document's line records are appended right behind it by
   the generator, at `document_start`. There is no .bss: every variable has
   its value in the image, since the document lies behind it. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(image_entry)

/* The command tail of the program segment prefix, reused as the line buffer
   once the switch has been read. */
command_tail = 0x80;
tab_buffer = 0x80;

SECTIONS
{
  . = 0x100;
  .image : {
    KEEP(*(.entry))
    *(.text .text.*)
    *(.rodata .rodata.*)
    *(.data .data.*)
    *(.bss .bss.*)
    *(COMMON)
  }
  document_start = .;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}

ASSERT(document_start < 0xF000, "the viewer leaves no room for a document")
