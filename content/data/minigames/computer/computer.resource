<?xml version="1.0" encoding="UTF-8"?>
<!-- "computer": the library's old terminal asking for a password. Its
     screen holds 21 words "word1".."word21" (clickable texts) dealt from the
     texts "minigame\parol_word<n>"; beside them the tries left
     ("attempts_number") and three history rows: the word tried
     ("word_select<k>"), its letters in common with the password
     ("symbols<k>") and the row's label ("symbols_text<k>"). The banner plays
     "ACCESS GRANTED" ("success") or flashes "LOCKED" ("failure"). Positions
     are in the 1024 x 768 screen, y upwards; a text's place is the lower
     left corner of its area. -->
<resources>
	<resource name="computer" type="scene_resource">
		<geometry name="background" model="computer_screen" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<button_text name="word1" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 566 -2"/>
		<button_text name="word2" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 566 -2"/>
		<button_text name="word3" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 566 -2"/>
		<button_text name="word4" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 512 -2"/>
		<button_text name="word5" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 512 -2"/>
		<button_text name="word6" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 512 -2"/>
		<button_text name="word7" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 458 -2"/>
		<button_text name="word8" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 458 -2"/>
		<button_text name="word9" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 458 -2"/>
		<button_text name="word10" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 404 -2"/>
		<button_text name="word11" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 404 -2"/>
		<button_text name="word12" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 404 -2"/>
		<button_text name="word13" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 350 -2"/>
		<button_text name="word14" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 350 -2"/>
		<button_text name="word15" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 350 -2"/>
		<button_text name="word16" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 296 -2"/>
		<button_text name="word17" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 296 -2"/>
		<button_text name="word18" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 296 -2"/>
		<button_text name="word19" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 160 242 -2"/>
		<button_text name="word20" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 320 242 -2"/>
		<button_text name="word21" model="computer_word_area" font_id="2" alignment="cc" fontid_n="2" fontid_s="2" color_n="ff70ff90" color_s="ffffffff" local="1 0 0 0 1 0 0 0 1 480 242 -2"/>
		<text name="attempts_number" model="computer_count_area" font_id="4" alignment="cc" local="1 0 0 0 1 0 0 0 1 790 600 -2"/>
		<text name="symbols_text1" model="computer_label_area" text_id="minigame\computer_likeness" font_id="1" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 530 -2"/>
		<text name="word_select1" model="computer_row_area" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 500 -2"/>
		<text name="symbols1" model="computer_count_area" font_id="2" alignment="rc" local="1 0 0 0 1 0 0 0 1 800 500 -2"/>
		<text name="symbols_text2" model="computer_label_area" text_id="minigame\computer_likeness" font_id="1" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 444 -2"/>
		<text name="word_select2" model="computer_row_area" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 414 -2"/>
		<text name="symbols2" model="computer_count_area" font_id="2" alignment="rc" local="1 0 0 0 1 0 0 0 1 800 414 -2"/>
		<text name="symbols_text3" model="computer_label_area" text_id="minigame\computer_likeness" font_id="1" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 358 -2"/>
		<text name="word_select3" model="computer_row_area" font_id="2" alignment="lc" local="1 0 0 0 1 0 0 0 1 668 328 -2"/>
		<text name="symbols3" model="computer_count_area" font_id="2" alignment="rc" local="1 0 0 0 1 0 0 0 1 800 328 -2"/>
		<object name="banner" local="1 0 0 0 1 0 0 0 1 262 360 -4">
			<geometry name="granted" model="computer_granted" motion="computer_banner_granted">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="success" first="0" last="1" length="1"/>
			</geometry>
			<geometry name="denied" model="computer_denied" motion="computer_banner_denied">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="failure" first="0" last="4" length="1.6"/>
			</geometry>
		</object>

		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 766 604 -1"/>
			<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 696 26 -1"/>
			<object name="skip_fill" local="1 0 0 0 1 0 0 0 1 702 20 -1">
				<geometry name="bar" model="minigame_fill" motion="minigame_fill_grow">
					<add_motion name="fill" first="0" last="1" length="4"/>
					<add_motion name="complete" first="1" last="2" length="0"/>
				</geometry>
			</object>
			<text name="description" model="minigame_description_area" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
		</geometry>
	</resource>
</resources>
