/* The start of the image: the entry jump, the settings block that the
   generator fills in, and the entry code that makes the machine fit for the
   compiled C++ before it enters viewer_main. */
	.code16
	.section .entry, "ax"

	.globl image_entry
image_entry:
	/* Always the three-byte near jump, whatever the distance. */
	.byte 0xE9
	.word start - . - 2

/* The settings block: 39 bytes at image offset 3. These are the defaults of
   the February set; the generator writes each build's own values here. It
   lives in assembly so the compiler can never fold its values into code. */
	.globl settings_block
settings_block:
	.word 0			/* line_count */
	.byte 0x1F		/* text_attr */
	.byte 0x4E		/* status_attr */
	.byte 0x20, 0xE0	/* mark1_attr, mark1_char */
	.byte 0x50, 0xE1	/* mark2_attr, mark2_char */
	.byte 0x07, 0xE2	/* mark3_attr, mark3_char */
	.byte 0x44, 0x56	/* not read: the same in every build */
	.fill 16, 1, 0		/* not read */
	.ascii "FEB01.TXT\0"	/* doc_file_name */
	.byte 0			/* not read */

/* Compiled code uses 32-bit registers and needs a 386. The test runs on any
   8086: on an 8086 or 186 flag bits 12-15 always read set; on a 286 in real
   mode they always read clear. */
start:
	pushf
	pop	%ax
	mov	%ax, %cx
	and	$0x0FFF, %ax
	push	%ax
	popf
	pushf
	pop	%ax
	and	$0xF000, %ax
	cmp	$0xF000, %ax
	je	old_processor
	mov	%cx, %ax
	or	$0xF000, %ax
	push	%ax
	popf
	pushf
	pop	%ax
	test	$0xF000, %ax
	jz	old_processor
	push	%cx
	popf

	/* DOS sets only SP; compiled code addresses the stack through ESP and
	   assumes the direction flag clear. */
	cld
	movzwl	%sp, %esp
	calll	viewer_main

old_processor:
	mov	$old_processor_text, %dx
	mov	$old_processor_text_end - old_processor_text, %cx
	mov	$1, %bx
	mov	$0x40, %ah
	int	$0x21
	mov	$0x4C00, %ax
	int	$0x21

old_processor_text:
	.ascii "This program needs a 386 or later processor.\r\n"
old_processor_text_end:

	.section .note.GNU-stack, "", @progbits
