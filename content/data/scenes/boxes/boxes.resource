<?xml version="1.0" encoding="UTF-8"?>
<!-- The three boxes every question of the game goes through: the name entry
     ("edit_box"), the Yes/No question ("mb_yn") and the message ("mb_ok").
     Each is a 480 x 240 window in the middle of the 1024 x 768 screen (y
     upwards) that fades in ("appear"), stays ("working", looping) and fades
     out ("disappear") over a veil that dims the screen behind it; the code
     fills in the title and the text, and binds the buttons by these names. "local" is the object's matrix row by row
     (x axis, y axis, z axis, translation); children sit just in front of the
     window (smaller z). -->
<resources>
	<resource name="edit_box" type="scene_resource">
		<!-- Behind the window: the whole screen dimmed while the box is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small_q" model="box_panel" motion="form_fade" local="1 0 0 0 1 0 0 0 1 272 264 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="box_title_area" font_id="3" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 184 -1"/>
			<text name="text_window" model="box_text_area" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 112 -1"/>
			<geometry name="entry_field" model="box_entry" local="1 0 0 0 1 0 0 0 1 16 72 -1"/>
			<editbox name="edit_box" model="box_entry_area" font_id="2" alignment="lc" max_length="22" sound="typing" local="1 0 0 0 1 0 0 0 1 22 72 -2"/>
			<!-- Shown while the entry is full: typing stops there. -->
			<text name="text_full" model="box_note_area" font_id="0" alignment="cc" text_id="name_full" visible="0" local="1 0 0 0 1 0 0 0 1 20 110 -1"/>
			<button name="ok" model="box_button_ok" local="1 0 0 0 1 0 0 0 1 80 14 -1"/>
			<button name="cancel" model="box_button_cancel" local="1 0 0 0 1 0 0 0 1 272 14 -1"/>
		</geometry>
	</resource>

	<resource name="mb_yn" type="scene_resource">
		<!-- Behind the window: the whole screen dimmed while the box is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small" model="box_panel" motion="form_fade" local="1 0 0 0 1 0 0 0 1 272 264 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="box_title_area" font_id="3" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 184 -1"/>
			<text name="text_window" model="box_text_area" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 80 -1"/>
			<button name="yes" model="box_button_yes" local="1 0 0 0 1 0 0 0 1 80 12 -1"/>
			<button name="no" model="box_button_no" local="1 0 0 0 1 0 0 0 1 272 12 -1"/>
		</geometry>
	</resource>

	<resource name="mb_ok" type="scene_resource">
		<!-- Behind the window: the whole screen dimmed while the box is open. -->
		<geometry name="veil" model="veil" motion="form_fade" local="1 0 0 0 1 0 0 0 1 0 0 10">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
		</geometry>
		<geometry name="window_profile_small" model="box_panel" motion="form_fade" local="1 0 0 0 1 0 0 0 1 272 264 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="working" first="1" last="2" length="1" loop="true"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="box_title_area" font_id="3" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 184 -1"/>
			<text name="text_window" model="box_text_area" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 80 -1"/>
			<button name="ok" model="box_button_ok" local="1 0 0 0 1 0 0 0 1 176 12 -1"/>
		</geometry>
	</resource>
</resources>
