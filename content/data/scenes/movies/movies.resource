<?xml version="1.0" encoding="UTF-8"?>
<!-- The movies: "movie_intro" (the great clock's pendulum swings, then a
     line fades in; six seconds), "movie_ending" (the same clock at the
     story's end, its hands at twelve, with its own line to read; twelve
     seconds) and "credits" (the roles and names come up from the bottom of
     the screen at a reading pace until the last line stands in the middle;
     thirty seconds). Each plays its clip "movie" once and closes at its
     end; a click or Escape after two seconds ends it earlier (the ending is
     played as one that no click ends). -->
<resources>
	<resource name="movie_intro" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<geometry name="case" model="movie_case" local="1 0 0 0 1 0 0 0 1 384 200 0"/>
		<!-- The pivot sits under the clock's face. -->
		<geometry name="pendulum" model="movie_pendulum" motion="movie_swing" local="1 0 0 0 1 0 0 0 1 512 512 -1">
			<add_motion name="movie" first="0" last="6" length="6"/>
		</geometry>
		<text name="caption" model="movie_caption_area" motion="movie_caption" text_id="movie_intro_caption"
		      font_id="5" alignment="cc" local="1 0 0 0 1 0 0 0 1 112 110 -2">
			<add_motion name="movie" first="0" last="3" length="6"/>
		</text>
	</resource>

	<!-- The ending: the great clock, its hands at twelve, swings its
	     pendulum again and the line that ends the story fades in over the
	     second second and stands to the end; twelve seconds. -->
	<resource name="movie_ending" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<geometry name="case" model="movie_case_noon" local="1 0 0 0 1 0 0 0 1 384 200 0"/>
		<geometry name="pendulum" model="movie_pendulum" motion="movie_ending_swing" local="1 0 0 0 1 0 0 0 1 512 512 -1">
			<add_motion name="movie" first="0" last="12" length="12"/>
		</geometry>
		<text name="caption" model="movie_caption_area" motion="movie_ending_caption" text_id="movie_ending_caption"
		      font_id="5" alignment="cc" local="1 0 0 0 1 0 0 0 1 112 110 -2">
			<add_motion name="movie" first="0" last="12" length="12"/>
		</text>
	</resource>

	<resource name="credits" type="scene_resource">
		<geometry name="backdrop" model="comics_back" local="1 0 0 0 1 0 0 0 1 0 0 10"/>
		<object name="roll" motion="credits_roll" local="1 0 0 0 1 0 0 0 1 112 0 -1">
			<add_motion name="movie" first="0" last="30" length="30"/>
			<text name="title" model="credits_line_area" text_id="credits_title" font_id="6" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<text name="line1" model="credits_line_area" text_id="credits_1" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -110 0"/>
			<text name="line2" model="credits_line_area" text_id="credits_2" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -154 0"/>
			<text name="line3" model="credits_line_area" text_id="credits_3" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -230 0"/>
			<text name="line4" model="credits_line_area" text_id="credits_4" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -274 0"/>
			<text name="line5" model="credits_line_area" text_id="credits_5" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -350 0"/>
			<text name="line6" model="credits_line_area" text_id="credits_6" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -394 0"/>
			<text name="line7" model="credits_line_area" text_id="credits_7" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -470 0"/>
			<text name="line8" model="credits_line_area" text_id="credits_8" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -514 0"/>
			<text name="line9" model="credits_line_area" text_id="credits_9" font_id="5" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -590 0"/>
			<text name="line10" model="credits_line_area" text_id="credits_10" font_id="2" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -634 0"/>
			<text name="line11" model="credits_line_area" text_id="credits_11" font_id="4" alignment="cc"
			      local="1 0 0 0 1 0 0 0 1 0 -750 0"/>
		</object>
	</resource>
</resources>
